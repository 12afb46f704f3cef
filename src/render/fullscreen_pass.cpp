#include "render/fullscreen_pass.h"

#include "render/screen_uniforms.h"
#include "render/render_device.h"

UniformList& beginFullscreenDraw(RenderState& state, int32_t width, int32_t height) {
    state.uniforms.clear();
    addScreenUniforms(state.uniforms, width, height);
    return state.uniforms;
}

BlendState addBlend(unsigned sourceFactor, unsigned destinationFactor) {
    BlendState blend;
    blend.srcRgb = blend.srcAlpha = sourceFactor;
    blend.dstRgb = blend.dstAlpha = destinationFactor;
    return blend;
}

void drawFullscreen(RenderDevice& device, const RenderTarget& destination, const GeometryRef& quad,
                    const RenderState& state) {
    device.draw(destination, rasterNoDepth, quad, state);
}

void FullscreenPass::init(RenderDevice& renderDevice, int32_t width, int32_t height, int32_t count,
                          const int* formats, int32_t program, const GeometryRef& fullScreenQuad) {
    device = &renderDevice;
    target.init(renderDevice, width, height, count, nullptr, formats);
    quad = fullScreenQuad;
    state.program = program;
}
