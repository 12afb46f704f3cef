/*
 * Combines two views into one image with a single full-screen draw; init must run before draw,
 * which dereferences the stored device.
 */
#include "post/anaglyph.h"

#include "render/fullscreen_pass.h"
#include "render/render_device.h"

namespace velorin {

void AnaglyphPass::init(RenderDevice& renderDevice, ProgramHandle program, const GeometryRef& fullScreenQuad) {
    device = &renderDevice;
    quad = fullScreenQuad;
    state.program = program;
}

void AnaglyphPass::draw(const RenderTarget& destination, TextureHandle leftTexture, TextureHandle rightTexture) {
    UniformList& list = beginFullscreenDraw(state, destination.width, destination.height);
    // The shader receives the left view as texture0, so exchanging these handles would exchange
    // the eyes.
    list.add(makeUniformTexture("texture0", leftTexture));
    list.add(makeUniformTexture("texture1", rightTexture));
    drawFullscreen(*device, destination, quad, state);
}

}  // namespace velorin
