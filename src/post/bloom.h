#pragma once

// The bloom pyramid: nine four-tap downsamples from the source into levels 1..9, then nine
// four-tap upsamples from level 9 back to level 0, each added onto the level's own downsampled
// image (level 0 is replaced, so it holds only the blurred light, never the sharp source).

#include <cstdint>

#include "math/vec.h"
#include "render/offscreen_target.h"
#include "render/render_state.h"

namespace velorin {

struct RenderDevice;

constexpr int32_t kBloomLevelCount = 10;

struct BloomPyramid {
    OffscreenTarget levels[kBloomLevelCount];  // level k: (width >> k) x (height >> k), HDR
    int32_t levelCount = 0;                    // the levels with pixels, from level 0
    RenderDevice* device = nullptr;
    GeometryRef quad;
    RenderState downState;
    RenderState upState;

    void init(RenderDevice& renderDevice, int32_t width, int32_t height, ProgramHandle downProgram,
              ProgramHandle upProgram, const GeometryRef& fullScreenQuad);
    // Returns level 0's texture.
    TextureHandle run(TextureHandle sourceTexture, const Vec3& tint);
};

}  // namespace velorin
