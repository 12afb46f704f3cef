#pragma once

// The device's own marked work: loading, timed the same way as a frame's passes for a load profile.

#include <iterator>

#include "render/frame_pass.h"

namespace velorin {

enum class RenderPass : uint8_t {
    TextureUpload,  // a texture's level 0 handed to the driver
    MipmapBuild,    // its mipmap chain built from level 0
    Count
};

inline constexpr FramePassInfo kRenderPasses[] = {
    {"texture upload", false},
    {"mipmap build", false},
};
static_assert(std::size(kRenderPasses) == static_cast<std::size_t>(RenderPass::Count));

constexpr FramePass renderPass(RenderPass pass) { return framePassOf(kRenderPasses, pass); }

}  // namespace velorin
