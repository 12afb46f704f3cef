#include "post/anaglyph.h"
#include "render/frame_pass.h"

#include "render/fullscreen_pass.h"
#include "render/program_set.h"
#include "render/render_device.h"

namespace velorin {

void AnaglyphPass::init(RenderDevice& renderDevice, const ProgramSet& programs, const GeometryRef& fullScreenQuad) {
    device = &renderDevice;
    quad = fullScreenQuad;
    state.program = programs[ProgramSlot::Anaglyph];
}

void AnaglyphPass::draw(const RenderTarget& destination, TextureHandle leftTexture, TextureHandle rightTexture) {
    const PassScope scope(FramePass::Anaglyph);
    UniformList& list = beginFullscreenDraw(state, destination.width, destination.height);
    list.add(makeUniformTexture("texture0", leftTexture));
    list.add(makeUniformTexture("texture1", rightTexture));
    drawFullscreen(*device, destination, quad, state);
}

}  // namespace velorin
