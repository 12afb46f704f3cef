#pragma once

// The passes the post-processing marks inside its own work, under the names a profile reports them
// by, in the order a report lists them (render/frame_pass.h). A post pass that is one marked pass
// (the anaglyph, the overlays) is marked by the demo's frame under its row's name instead
// (demo/pass_table.h).

#include <iterator>

#include "render/frame_pass.h"

namespace velorin {

enum class PostPass : uint8_t {
    CircleOfConfusion,
    CocDilation,
    DofBlurNear,
    DofBlurFar,
    DofComposite,
    BloomPyramid,
    Grading,
    AntiAliasing,
    OutputCopy,
    Count
};

inline constexpr FramePassInfo kPostPasses[] = {
    {"circle of confusion", false},
    {"circle of confusion dilation", false},
    {"depth of field blur near", false},
    {"depth of field blur far", false},
    {"depth of field composite", false},
    {"bloom pyramid", false},
    {"grading", false},
    {"anti-aliasing", false},
    {"output copy", false},
};
static_assert(std::size(kPostPasses) == static_cast<std::size_t>(PostPass::Count));

constexpr FramePass postPass(PostPass pass) { return framePassOf(kPostPasses, pass); }

}  // namespace velorin
