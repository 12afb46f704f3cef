#pragma once

// The capture's own marked work, and every layer's passes in the order a profile report lists them.

#include <iterator>

#include "post/post_passes.h"
#include "render/diagnostics/pass_profile.h"
#include "render/frame_pass.h"
#include "render/render_passes.h"
#include "scene/scene_passes.h"

namespace velorin {

enum class CapturePass : uint8_t { ReadBack, Encoding, Count };

inline constexpr FramePassInfo kCapturePasses[] = {
    {"read-back", false},
    {"encoding", false},
};
static_assert(std::size(kCapturePasses) == static_cast<std::size_t>(CapturePass::Count));

constexpr FramePass capturePass(CapturePass pass) { return framePassOf(kCapturePasses, pass); }

// A frame's passes, the capture's, the unmarked remainder, then loading.
inline constexpr FramePassTable kReportedPasses[] = {
    kScenePasses, kPostPasses, kCapturePasses, kProfilePasses, kRenderPasses,
};

}  // namespace velorin
