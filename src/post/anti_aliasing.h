#pragma once

// Edge anti-aliasing of the graded image with a time-varying ±10/255 dither (film grain), into an
// RGBA8 target of the internal size.

#include <cstdint>

#include "render/fullscreen_pass.h"

namespace velorin {

struct AntiAliasingPass {
    FullscreenPass pass;
    TextureHandle randomTexture;  // 256 x 256 noise, read texel by texel

    void init(RenderDevice& device, int32_t width, int32_t height, ProgramHandle program, TextureHandle noiseTexture,
              const GeometryRef& quad);
    // timeMs: demo time; the dither pattern changes with it. Returns the anti-aliased texture.
    TextureHandle run(int32_t timeMs, TextureHandle gradedTexture);
};

}  // namespace velorin
