#pragma once

// A separable filter in two full-screen draws of one program: along x from the image into an
// intermediate texture of the same size, then along y from there back into the image. Both shadow
// moments (9-tap Gaussian) and the scattered light (depth-aware Gaussian) are blurred this way.
//
// Each draw sets, after the standard uniforms: "pass" = 0, "texture0" = its source, for a layered
// image "layer" = the layer it reads, the caller's extra uniforms, and "direction" = one texel of
// the destination along the draw's axis, in uv units.

#include <cstdint>

#include "render/offscreen_target.h"
#include "render/render_state.h"

namespace velorin {

struct RenderDevice;

struct SeparableBlurPass {
    RenderDevice* device = nullptr;
    OffscreenTarget finalTarget;         // adopts the blurred image's texture
    OffscreenTarget intermediateTarget;  // adopts a given texture (shared between passes) or owns one
    GeometryRef quad;
    RenderState state;
    // -1: 2D image and intermediate. Otherwise the image is this layer of an array texture and the
    // intermediate a one-layer array texture: the draw along x reads the image's layer, the one
    // along y layer 0 of the intermediate.
    int32_t imageLayer = -1;

    // `imageTexture` is blurred in place; it and the intermediate are width x height of `format`.
    // No intermediateTexture creates the pass's own intermediate texture.
    void init(RenderDevice& renderDevice, ProgramHandle program, TextureHandle imageTexture,
              TextureHandle intermediateTexture, int32_t width, int32_t height, TextureFormat format,
              const GeometryRef& fullScreenQuad, int32_t layer = -1);
    // Both draws. `extra` (extraCount uniforms, may be null) goes into both; a texture among them
    // takes the unit after "texture0".
    void run(const Uniform* extra = nullptr, int32_t extraCount = 0);
};

}  // namespace velorin
