#pragma once

// Red/cyan stereo: the left and right views combined with least-squares anaglyph matrices, the
// left view feeding red, the right view green and blue. Draws straight into its destination; the
// caller marks the pass.

#include <cstdint>

#include "render/render_state.h"

namespace velorin {

struct RenderDevice;

struct AnaglyphPass {
    RenderDevice* device = nullptr;
    GeometryRef quad;
    RenderState state;

    void init(RenderDevice& renderDevice, ProgramHandle program, const GeometryRef& fullScreenQuad);
    void draw(const RenderTarget& destination, TextureHandle leftTexture, TextureHandle rightTexture);
};

}  // namespace velorin
