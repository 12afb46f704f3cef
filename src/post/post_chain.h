#pragma once

// From the HDR image of a view to its destination: bloom, tone mapping and grading (luma kept in
// alpha for the anti-aliasing), anti-aliasing with dither, and a copy that also resamples to the
// destination's size.

#include <cstdint>

#include "math/vec.h"
#include "post/anti_aliasing.h"
#include "post/bloom.h"
#include "render/fullscreen_pass.h"

namespace velorin {

// What the grading pass is given each view.
struct GradingInputs {
    float exposure = 1.0f;
    Vec3 bloomColor;  // colour x intensity; exactly zero skips the pyramid
    Vec3 lift;
    Vec3 gamma{1.0f, 1.0f, 1.0f};
    Vec3 gain{1.0f, 1.0f, 1.0f};
    Vec3 bloomTint{1.0f, 1.0f, 1.0f};
};

// The grading of demo time tMs, from the exposure, bloom colour and fade curves.
GradingInputs gradingInputsAt(float tMs);

// The programs of the chain's passes.
struct PostChainPrograms {
    ProgramHandle bloomDownsample;
    ProgramHandle bloomUpsample;
    ProgramHandle antiAliasing;
    ProgramHandle copy;
    ProgramHandle grading;
};

struct PostChain {
    BloomPyramid bloom;
    AntiAliasingPass antiAliasing;
    FullscreenPass grading;  // into RGBA8, luma in alpha
    GeometryRef quad;
    RenderState copyState;
    RenderDevice* device = nullptr;

    void init(RenderDevice& renderDevice, int32_t width, int32_t height, const PostChainPrograms& programs,
              TextureHandle randomTexture, const GeometryRef& fullScreenQuad);
    // bloomTexture none: no bloom term. Returns the graded texture.
    TextureHandle grade(TextureHandle sceneTexture, TextureHandle bloomTexture, const GradingInputs& inputs);
    // The final copy of the view into `destination`, at the destination's size.
    void copy(const RenderTarget& destination, TextureHandle texture);
    // The whole chain for one view.
    void run(int32_t timeMs, const RenderTarget& destination, TextureHandle sceneTexture, const GradingInputs& inputs);
};

}  // namespace velorin
