// The GLSL sources of the system and the programs built from them.
#include "render/program_table.h"
#include "shaders/embedded_shaders.h"

namespace velorin {

namespace {

const char* const kShaderSourceFiles[kShaderSourceCount] = {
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

}  // namespace

const ShaderProgramEntry kShaderPrograms[kShaderProgramCount] = {
    {ProgramSlot::LoadingBar, 0, 1},                      // loading bar
    {ProgramSlot::BloomDownsample, 0, 2},                 // bloom downsample
    {ProgramSlot::BloomUpsample, 0, 3},                   // bloom upsample
    {ProgramSlot::AntiAliasing, 0, 4},                    // anti-aliasing with grain
    {ProgramSlot::Copy, 0, 5},                            // texture copy
    {ProgramSlot::Grading, 0, 6},                         // bloom composite, tone mapping and grading
    {ProgramSlot::Anaglyph, 0, 7},                        // red/cyan anaglyph
    {ProgramSlot::Coc, 0, 8},                             // circle of confusion
    {ProgramSlot::CocDilate, 0, 9},                       // circle-of-confusion dilation
    {ProgramSlot::DofBlur1, 0, 10},                       // depth-of-field blur, first pass
    {ProgramSlot::DofBlur2, 0, 11},                       // depth-of-field blur, second pass
    {ProgramSlot::DofComposite, 0, 12},                   // depth-of-field composite
    {ProgramSlot::OverlayImage, 0, 13},                   // overlay image
    {ProgramSlot::Overlay, 0, 14},                        // overlay with colours and drop shadow
    {ProgramSlot::GaussianBlur, 0, 15},                   // directional Gaussian blur
    {ProgramSlot::Scatter, 0, 16},                        // volumetric light scattering
    {ProgramSlot::DepthAwareBlur, 0, 17},                 // depth-aware directional blur
    {ProgramSlot::LitConstant, 18, 19},                   // lit surface, constant material
    {ProgramSlot::ShadowMoments, 18, 20},                 // shadow moments
    {ProgramSlot::LitConstantEmissionNoTangent, 21, 22},  // constant material with emission, no tangents
    {ProgramSlot::ShadowMomentsNoTangent, 21, 20},        // shadow moments, no tangents
    {ProgramSlot::LitTexturedParallax, 18, 23},           // textured, normal map and parallax
    {ProgramSlot::LitTexturedParallaxAo, 18, 24},         // textured, normal map, parallax and ambient occlusion
    {ProgramSlot::LitConstantNoTangent, 21, 19},          // constant material, no tangents
    {ProgramSlot::LitTexturedEmission, 18, 25},           // textured with emission texture
    {ProgramSlot::LitTexturedParallaxEmission, 18, 26},   // textured, normal map, parallax and constant emission
};

const char* shaderSourceFileName(int32_t source) { return kShaderSourceFiles[source]; }

const char* shaderSourceText(int32_t source) { return findEmbeddedShader(kShaderSourceFiles[source]); }

}  // namespace velorin
