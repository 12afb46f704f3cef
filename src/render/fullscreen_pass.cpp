/*
 * Each draw rebuilds the state's uniform list from the destination's size, so a pass adds its own
 * uniforms between begin and draw. init must run before either, as it supplies the device, target,
 * quad and program they work with.
 */
#include "render/fullscreen_pass.h"

#include "math/mat4.h"
#include "render/render_device.h"
#include "render/uniform.h"

namespace velorin {

void addScreenUniforms(UniformList& list, int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    list.add(makeUniformMat4("cs_from_vs", screenProjection()));
    list.add(makeUniformMat4("vs_from_os", identity()));
    list.add(makeUniform2f("resolution", w, h));
    // The step between neighbouring texels in 0..1 coordinates: 1920 x 1080 gives about 0.00052
    // and 0.00093. Neither dimension may be zero.
    list.add(makeUniform2f("invResolution", 1.0f / w, 1.0f / h));
    list.add(makeUniform2f("center", 0.5f, 0.5f));
}

UniformList& beginFullscreenDraw(RenderState& state, int32_t width, int32_t height) {
    // The state outlives the draw, so without this the list would grow with every call.
    state.uniforms.clear();
    addScreenUniforms(state.uniforms, width, height);
    return state.uniforms;
}

void drawFullscreen(RenderDevice& device, const RenderTarget& destination, const GeometryRef& quad,
                    const RenderState& state) {
    device.draw(destination, rasterNoDepth, quad, state);
}

void FullscreenPass::init(RenderDevice& renderDevice, int32_t width, int32_t height, int32_t count,
                          const TextureFormat* formats, ProgramHandle program, const GeometryRef& fullScreenQuad,
                          const TextureHandle* existing) {
    device = &renderDevice;
    target.init(renderDevice, width, height, count, existing, formats);
    quad = fullScreenQuad;
    state.program = program;
}

}  // namespace velorin
