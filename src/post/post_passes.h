#pragma once

// The passes of the post-processing of a view, under the names a profile reports them by, in the
// order a report lists them (render/frame_pass.h).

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
    Anaglyph,
    Overlays,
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
    {"anaglyph", false},
    {"overlays", false},
};
static_assert(std::size(kPostPasses) == static_cast<std::size_t>(PostPass::Count));

constexpr FramePass postPass(PostPass pass) { return framePassOf(kPostPasses, pass); }

}  // namespace velorin
