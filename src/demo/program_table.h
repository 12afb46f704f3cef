#pragma once

// The demo's shader program table: its GLSL sources by name, and one row per program, built in
// row order, one loading step each. A new program is its slot name and one row here (and, for
// a new source file, its name below); the counts follow from the tables.

#include <cstdint>
#include <iterator>

#include "render/handles.h"

namespace velorin {

// The program slots: the demo's names for the programs it builds, one per row of kShaderPrograms
// below. Which slots a pass or the scenes' materials draw with is its row of the pass table
// (demo/pass_table.h); the passes and scenes below hold plain handles and know neither.
enum class ProgramSlot : int32_t {
    LoadingBar,
    BloomDownsample,
    BloomUpsample,
    AntiAliasing,
    Copy,
    Grading,
    Anaglyph,
    Coc,
    CocDilate,
    DofBlur1,
    DofBlur2,
    DofComposite,
    OverlayImage,
    Overlay,
    GaussianBlur,
    Scatter,
    DepthAwareBlur,
    LitConstant,
    ShadowMoments,
    LitConstantEmissionNoTangent,
    ShadowMomentsNoTangent,
    LitTexturedParallax,
    LitTexturedParallaxAo,
    LitConstantNoTangent,
    LitTexturedEmission,
    LitTexturedParallaxEmission,
    Count
};

constexpr int32_t kProgramSlotCount = static_cast<int32_t>(ProgramSlot::Count);

constexpr int32_t programIndex(ProgramSlot slot) { return static_cast<int32_t>(slot); }

// The programs the loading steps built, by slot (none until built).
struct ProgramSet {
    ProgramHandle programs[kProgramSlotCount];

    ProgramHandle operator[](ProgramSlot slot) const { return programs[programIndex(slot)]; }
};

// The GLSL sources under src/shaders/, each embedded at build time; the file name's number is the
// source's place here.
enum class ShaderFile : int32_t {
    FullscreenVs,
    LoadingBarFs,
    BloomDownsampleFs,
    BloomUpsampleFs,
    FxaaFs,
    CopyFs,
    GradingFs,
    AnaglyphFs,
    CocFs,
    CocDilateFs,
    DofBlur1Fs,
    DofBlur2Fs,
    DofCompositeFs,
    OverlayFs,
    OverlayShadowFs,
    GaussianBlurFs,
    VolumetricFs,
    DepthAwareBlurFs,
    SurfaceVs,
    LitConstantFs,
    ShadowMomentsFs,
    SurfaceNoTangentVs,
    LitConstantEmissionFs,
    LitTexturedParallaxFs,
    LitTexturedAoFs,
    LitTexturedEmissionFs,
    LitTexturedParallaxEmissionFs,
    Count
};

// clang-format off
inline constexpr const char* kShaderFileNames[] = {
    "00_fullscreen_vs.glsl",
    "01_loading_bar_fs.glsl",
    "02_bloom_downsample_fs.glsl",
    "03_bloom_upsample_fs.glsl",
    "04_fxaa_fs.glsl",
    "05_copy_fs.glsl",
    "06_grading_fs.glsl",
    "07_anaglyph_fs.glsl",
    "08_coc_fs.glsl",
    "09_coc_dilate_fs.glsl",
    "10_dof_blur1_fs.glsl",
    "11_dof_blur2_fs.glsl",
    "12_dof_composite_fs.glsl",
    "13_overlay_fs.glsl",
    "14_overlay_shadow_fs.glsl",
    "15_gaussian_blur_fs.glsl",
    "16_volumetric_fs.glsl",
    "17_depth_aware_blur_fs.glsl",
    "18_surface_vs.glsl",
    "19_lit_constant_fs.glsl",
    "20_shadow_moments_fs.glsl",
    "21_surface_notangent_vs.glsl",
    "22_lit_constant_emission_fs.glsl",
    "23_lit_textured_parallax_fs.glsl",
    "24_lit_textured_ao_fs.glsl",
    "25_lit_textured_emission_fs.glsl",
    "26_lit_textured_parallax_emission_fs.glsl",
};
// clang-format on

// Which sources make up one program slot.
struct ShaderProgramEntry {
    ProgramSlot slot;
    ShaderFile vertexSource;
    ShaderFile fragmentSource;
};

// clang-format off
inline constexpr ShaderProgramEntry kShaderPrograms[] = {
    {ProgramSlot::LoadingBar,                   ShaderFile::FullscreenVs,       ShaderFile::LoadingBarFs},
    {ProgramSlot::BloomDownsample,              ShaderFile::FullscreenVs,       ShaderFile::BloomDownsampleFs},
    {ProgramSlot::BloomUpsample,                ShaderFile::FullscreenVs,       ShaderFile::BloomUpsampleFs},
    {ProgramSlot::AntiAliasing,                 ShaderFile::FullscreenVs,       ShaderFile::FxaaFs},          // with grain
    {ProgramSlot::Copy,                         ShaderFile::FullscreenVs,       ShaderFile::CopyFs},
    {ProgramSlot::Grading,                      ShaderFile::FullscreenVs,       ShaderFile::GradingFs},       // bloom composite, tone mapping
    {ProgramSlot::Anaglyph,                     ShaderFile::FullscreenVs,       ShaderFile::AnaglyphFs},
    {ProgramSlot::Coc,                          ShaderFile::FullscreenVs,       ShaderFile::CocFs},
    {ProgramSlot::CocDilate,                    ShaderFile::FullscreenVs,       ShaderFile::CocDilateFs},
    {ProgramSlot::DofBlur1,                     ShaderFile::FullscreenVs,       ShaderFile::DofBlur1Fs},
    {ProgramSlot::DofBlur2,                     ShaderFile::FullscreenVs,       ShaderFile::DofBlur2Fs},
    {ProgramSlot::DofComposite,                 ShaderFile::FullscreenVs,       ShaderFile::DofCompositeFs},
    {ProgramSlot::OverlayImage,                 ShaderFile::FullscreenVs,       ShaderFile::OverlayFs},
    {ProgramSlot::Overlay,                      ShaderFile::FullscreenVs,       ShaderFile::OverlayShadowFs}, // colours and drop shadow
    {ProgramSlot::GaussianBlur,                 ShaderFile::FullscreenVs,       ShaderFile::GaussianBlurFs},  // directional
    {ProgramSlot::Scatter,                      ShaderFile::FullscreenVs,       ShaderFile::VolumetricFs},
    {ProgramSlot::DepthAwareBlur,               ShaderFile::FullscreenVs,       ShaderFile::DepthAwareBlurFs},
    {ProgramSlot::LitConstant,                  ShaderFile::SurfaceVs,          ShaderFile::LitConstantFs},
    {ProgramSlot::ShadowMoments,                ShaderFile::SurfaceVs,          ShaderFile::ShadowMomentsFs},
    {ProgramSlot::LitConstantEmissionNoTangent, ShaderFile::SurfaceNoTangentVs, ShaderFile::LitConstantEmissionFs},
    {ProgramSlot::ShadowMomentsNoTangent,       ShaderFile::SurfaceNoTangentVs, ShaderFile::ShadowMomentsFs},
    {ProgramSlot::LitTexturedParallax,          ShaderFile::SurfaceVs,          ShaderFile::LitTexturedParallaxFs},
    {ProgramSlot::LitTexturedParallaxAo,        ShaderFile::SurfaceVs,          ShaderFile::LitTexturedAoFs},
    {ProgramSlot::LitConstantNoTangent,         ShaderFile::SurfaceNoTangentVs, ShaderFile::LitConstantFs},
    {ProgramSlot::LitTexturedEmission,          ShaderFile::SurfaceVs,          ShaderFile::LitTexturedEmissionFs},
    {ProgramSlot::LitTexturedParallaxEmission,  ShaderFile::SurfaceVs,          ShaderFile::LitTexturedParallaxEmissionFs}, // constant emission
};
// clang-format on

constexpr int32_t kShaderSourceCount = static_cast<int32_t>(ShaderFile::Count);
constexpr int32_t kShaderProgramCount = static_cast<int32_t>(std::size(kShaderPrograms));

constexpr int32_t sourceIndex(ShaderFile source) { return static_cast<int32_t>(source); }

// Row i builds slot i, and every slot has its row.
constexpr bool rowsFollowTheSlots() {
    for (int32_t i = 0; i < kShaderProgramCount; ++i)
        if (programIndex(kShaderPrograms[i].slot) != i) return false;
    return kShaderProgramCount == kProgramSlotCount;
}
static_assert(rowsFollowTheSlots(), "the program table needs one row per slot, in slot order");
static_assert(std::size(kShaderFileNames) == static_cast<std::size_t>(kShaderSourceCount),
              "every source needs its file name");

// Whether a row uses the source as its vertex stage (the others are fragment sources).
constexpr bool isVertexSource(ShaderFile source) {
    for (const ShaderProgramEntry& row : kShaderPrograms)
        if (row.vertexSource == source) return true;
    return false;
}

// File name of a source under src/shaders/, and its text (null when the file was not embedded).
inline const char* shaderSourceFileName(ShaderFile source) { return kShaderFileNames[sourceIndex(source)]; }
const char* shaderSourceText(ShaderFile source);

}  // namespace velorin
