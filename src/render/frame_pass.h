#pragma once

// The passes of a frame under the names a profile reports them by, and the scope that marks one.
// The last rows are loading work, timed the same way for a load profile.
//
// Usage (any layer that draws):
//
//   void BloomPyramid::run(...) {
//       const PassScope scope(FramePass::BloomPyramid);
//       ...draws...
//   }
//
// A scope costs one test of a null pointer when nothing listens; a profiler (tools and tests,
// render/diagnostics/pass_profile.h) installs framePassHook to time what lies between the marks.

#include <cstdint>

namespace velorin {

enum class FramePass : uint8_t {
    ShadowMap,   // per light
    ShadowBlur,  // per light
    LitScene,
    ScatteringMarch,
    ScatteringBlur,
    ScatteringComposite,
    CircleOfConfusion,
    CocDilation,
    DofBlurNear,
    DofBlurFar,
    DofComposite,
    BloomPyramid,
    Grading,
    AntiAliasing,
    OutputCopy,
    Anaglyph,
    Overlays,
    ReadBack,
    Encoding,
    // Everything of the frame outside the marked passes (scene updates, draw lists, uniform lists).
    Other,
    // Loading: a texture's level 0 handed to the driver, and its mipmap chain built from it.
    TextureUpload,
    MipmapBuild,
};

struct FramePassInfo {
    FramePass pass;
    const char* name;
    bool perLight;  // reported once per light, with the light's index
};

inline constexpr FramePassInfo kFramePasses[] = {
    {FramePass::ShadowMap, "shadow map", true},
    {FramePass::ShadowBlur, "shadow blur", true},
    {FramePass::LitScene, "lit scene", false},
    {FramePass::ScatteringMarch, "scattering march", false},
    {FramePass::ScatteringBlur, "scattering blur", false},
    {FramePass::ScatteringComposite, "scattering composite", false},
    {FramePass::CircleOfConfusion, "circle of confusion", false},
    {FramePass::CocDilation, "circle of confusion dilation", false},
    {FramePass::DofBlurNear, "depth of field blur near", false},
    {FramePass::DofBlurFar, "depth of field blur far", false},
    {FramePass::DofComposite, "depth of field composite", false},
    {FramePass::BloomPyramid, "bloom pyramid", false},
    {FramePass::Grading, "grading", false},
    {FramePass::AntiAliasing, "anti-aliasing", false},
    {FramePass::OutputCopy, "output copy", false},
    {FramePass::Anaglyph, "anaglyph", false},
    {FramePass::Overlays, "overlays", false},
    {FramePass::ReadBack, "read-back", false},
    {FramePass::Encoding, "encoding", false},
    {FramePass::Other, "other", false},
    {FramePass::TextureUpload, "texture upload", false},
    {FramePass::MipmapBuild, "mipmap build", false},
};

inline constexpr int32_t kFramePassCount = static_cast<int32_t>(sizeof(kFramePasses) / sizeof(kFramePasses[0]));

constexpr const FramePassInfo& framePassInfo(FramePass pass) { return kFramePasses[static_cast<int32_t>(pass)]; }

// begin true when a pass starts, false when it ends; index is the light of a per-light pass, else -1.
using FramePassHook = void (*)(FramePass pass, int32_t index, bool begin);
extern FramePassHook framePassHook;

class PassScope {
public:
    explicit PassScope(FramePass pass, int32_t index = -1) : pass_(pass), index_(index) {
        if (framePassHook) framePassHook(pass_, index_, true);
    }
    ~PassScope() {
        if (framePassHook) framePassHook(pass_, index_, false);
    }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    FramePass pass_;
    int32_t index_;
};

}  // namespace velorin
