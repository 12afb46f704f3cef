#pragma once

// The shape every image-space pass shares: one draw of the full-screen quad, without depth, after
// the five standard uniforms of the destination's size. Draws never clear: the quad covers the
// destination.

#include <cstdint>

#include "render/offscreen_target.h"
#include "render/render_state.h"

namespace velorin {

struct RenderDevice;

// Appends the five uniforms every full-screen program reads, for a destination of width x height:
// "cs_from_vs" (unit square, y down, to clip space), "vs_from_os" (identity), "resolution",
// "invResolution" and "center" (0.5, 0.5).
void addScreenUniforms(UniformList& list, int width, int height);

// Empties the state's uniform list and adds the standard uniforms of a width x height
// destination; the pass's own uniforms follow. Returns the list for them.
UniformList& beginFullscreenDraw(RenderState& state, int32_t width, int32_t height);

// The quad into `destination` with rasterNoDepth.
void drawFullscreen(RenderDevice& device, const RenderTarget& destination, const GeometryRef& quad,
                    const RenderState& state);

// Blending with the same equation (add) and factors for colour and alpha.
constexpr BlendState addBlend(unsigned sourceFactor, unsigned destinationFactor) {
    BlendState blend;
    blend.srcRgb = blend.srcAlpha = sourceFactor;
    blend.dstRgb = blend.dstAlpha = destinationFactor;
    return blend;
}

// The blends the passes draw with (the default BlendState is blending off).
// Adds the drawn colour weighted by its alpha: the bloom's upsamples and the scattered light, whose
// programs write alpha 1, so the colour goes on unchanged.
inline constexpr BlendState kAddByAlphaBlend = addBlend(glenum::kSrcAlpha, glenum::kOne);
// Straight alpha over the destination: the overlay cards.
inline constexpr BlendState kAlphaOverBlend = addBlend(glenum::kSrcAlpha, glenum::kOneMinusSrcAlpha);

// One target and one program: the common case.
struct FullscreenPass {
    RenderDevice* device = nullptr;
    OffscreenTarget target;
    GeometryRef quad;
    RenderState state;

    // Creates `count` attachments of `formats` at width x height (or adopts the valid ones of
    // `existing`) and takes `program`.
    void init(RenderDevice& renderDevice, int32_t width, int32_t height, int32_t count, const TextureFormat* formats,
              ProgramHandle program, const GeometryRef& fullScreenQuad, const TextureHandle* existing = nullptr);
    // beginFullscreenDraw for this pass's target.
    UniformList& begin() { return beginFullscreenDraw(state, target.width, target.height); }
    void draw() { drawFullscreen(*device, target.renderTarget(), quad, state); }
    TextureHandle texture(int32_t attachment) const { return target.textures[attachment]; }
};

}  // namespace velorin
