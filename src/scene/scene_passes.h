#pragma once

// The passes of a scene's frame, under the names a profile reports them by, in the order a report
// lists them (render/frame_pass.h).

#include <iterator>

#include "render/frame_pass.h"

namespace velorin {

enum class ScenePass : uint8_t {
    ShadowMap,   // per light
    ShadowBlur,  // per light
    LitScene,
    ScatteringMarch,
    ScatteringBlur,
    ScatteringComposite,
    Count
};

inline constexpr FramePassInfo kScenePasses[] = {
    {"shadow map", true},        {"shadow blur", true},      {"lit scene", false},
    {"scattering march", false}, {"scattering blur", false}, {"scattering composite", false},
};
static_assert(std::size(kScenePasses) == static_cast<std::size_t>(ScenePass::Count));

constexpr FramePass scenePass(ScenePass pass) { return framePassOf(kScenePasses, pass); }

}  // namespace velorin
