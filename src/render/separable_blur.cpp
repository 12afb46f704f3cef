/*
 * Filters an image in place with two full-screen draws that differ only in source, destination and
 * direction. init wraps the image and an intermediate texture as targets and must come before the
 * first run. Each run fills the intermediate from the image, then the image from the intermediate,
 * so neither draw samples the texture it is writing. Both go through the one RenderState of the
 * pass.
 */
#include "render/separable_blur.h"

#include "render/fullscreen_pass.h"
#include "render/render_device.h"
#include "render/uniform.h"

namespace velorin {

namespace {

void drawAxis(SeparableBlurPass& pass, const OffscreenTarget& destination, TextureHandle source, int32_t sourceLayer,
              float dx, float dy, const Uniform* extra, int32_t extraCount) {
    UniformList& list = beginFullscreenDraw(pass.state, destination.width, destination.height);
    list.add(makeUniformInt("pass", 0));
    list.add(makeUniformTexture("texture0", source));
    if (pass.imageLayer >= 0) list.add(makeUniformInt("layer", sourceLayer));
    for (int32_t i = 0; i < extraCount; ++i) list.add(extra[i]);
    list.add(makeUniform2f("direction", dx, dy));
    drawFullscreen(*pass.device, destination.renderTarget(), pass.quad, pass.state);
}

}  // namespace

void SeparableBlurPass::init(RenderDevice& renderDevice, ProgramHandle program, TextureHandle imageTexture,
                             TextureHandle intermediateTexture, int32_t width, int32_t height, TextureFormat format,
                             const GeometryRef& fullScreenQuad, int32_t layer) {
    // Only the pointer is kept, so the device must outlive every later run.
    device = &renderDevice;
    imageLayer = layer;
    const TextureFormat formats[1] = {format};
    const int layers[1] = {layer};
    finalTarget.init(renderDevice, width, height, 1, &imageTexture, formats, layer >= 0 ? layers : nullptr);
    // A layered image is read through an array sampler, and so is the intermediate.
    if (layer >= 0 && !intermediateTexture.valid())
        intermediateTexture = createTextureArrayStorage(renderDevice, width, height, 1, format);
    intermediateTarget.init(renderDevice, width, height, 1, &intermediateTexture, formats);
    quad = fullScreenQuad;
    state.program = program;
}

void SeparableBlurPass::run(const Uniform* extra, int32_t extraCount) {
    drawAxis(*this, intermediateTarget, finalTarget.textures[0], imageLayer,
             1.0f / static_cast<float>(intermediateTarget.width), 0.0f, extra, extraCount);
    // Runs second because it reads what the draw along x wrote. For a 2D image the layer argument
    // 0 is ignored, since drawAxis sends "layer" only when imageLayer >= 0.
    drawAxis(*this, finalTarget, intermediateTarget.textures[0], 0, 0.0f, 1.0f / static_cast<float>(finalTarget.height),
             extra, extraCount);
}

}  // namespace velorin
