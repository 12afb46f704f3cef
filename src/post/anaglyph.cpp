#include "post/anaglyph.h"

#include "demo/shader_table.h"
#include "post/fullscreen_pass.h"
#include "render/render_device.h"

void AnaglyphPass::init(RenderDevice& renderDevice, const ShaderTable& shaders, const GeometryRef& fullScreenQuad) {
    device = &renderDevice;
    quad = fullScreenQuad;
    state.program = shaders.program(kAnaglyphProgram);
}

void AnaglyphPass::draw(const RenderTarget& destination, int32_t leftTexture, int32_t rightTexture) {
    UniformList& list = beginFullscreenDraw(state, destination.width, destination.height);
    list.add(makeUniformTexture("texture0", leftTexture));
    list.add(makeUniformTexture("texture1", rightTexture));
    drawFullscreen(*device, destination, quad, state);
}
