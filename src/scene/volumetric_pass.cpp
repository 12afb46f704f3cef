#include "scene/volumetric_pass.h"

#include "render/screen_uniforms.h"
#include "render/program_table.h"
#include "geometry/mesh_table.h"
#include "math/mat4.h"
#include "render/formats.h"
#include "render/render_device.h"
#include "render/uniform.h"
#include "scene/lights.h"
#include "timeline/camera.h"

namespace {

// The copy shader's alpha is 1 for the alpha-less HDR format, so this adds the colour unchanged.
BlendState addByAlpha() {
    BlendState blend;
    blend.srcRgb = glenum::kSrcAlpha;
    blend.srcAlpha = glenum::kSrcAlpha;
    blend.dstRgb = glenum::kOne;
    blend.dstAlpha = glenum::kOne;
    return blend;
}

}  // namespace

void DepthAwareBlurPass::init(RenderDevice& renderDevice, int32_t imageTexture, int32_t width, int32_t height,
                              int32_t format, int32_t program, const GeometryRef& fullScreenQuad) {
    device = &renderDevice;
    const int formats[1] = {format};
    finalTarget.init(renderDevice, width, height, 1, &imageTexture, formats);
    intermediateTarget.init(renderDevice, width, height, 1, nullptr, formats);
    quad = fullScreenQuad;
    state.program = program;
}

void DepthAwareBlurPass::drawAxis(const OffscreenTarget& destination, int32_t source, int32_t depthTexture,
                                  float dx, float dy) {
    UniformList& list = state.uniforms;
    list.clear();
    addScreenUniforms(list, destination.width, destination.height);
    list.add(makeUniformInt("pass", 0));
    list.add(makeUniform1f("sharpness", kScatterBlurSharpness));
    list.add(makeUniform1f("zNear", kScatterBlurNearPlane));
    list.add(makeUniformTexture("texture0", source));
    list.add(makeUniformTexture("depthMap", depthTexture));
    list.add(makeUniform2f("direction", dx, dy));
    device->draw(destination.renderTarget(), rasterNoDepth, quad, state);
}

void DepthAwareBlurPass::run(int32_t depthTexture) {
    // One texel of the destination along each axis: rows into the intermediate, then columns back.
    drawAxis(intermediateTarget, finalTarget.textures[0], depthTexture,
             1.0f / static_cast<float>(intermediateTarget.width), 0.0f);
    drawAxis(finalTarget, intermediateTarget.textures[0], depthTexture, 0.0f,
             1.0f / static_cast<float>(finalTarget.height));
}

void VolumetricPass::init(RenderDevice& renderDevice, int32_t internalWidth, int32_t internalHeight, int32_t steps,
                          const ProgramSet& programs, int32_t randomTextureHandle) {
    device = &renderDevice;
    const int32_t width = internalWidth / 2;
    const int32_t height = internalHeight / 2;
    const int formats[1] = {kTextureR11G11B10F};
    target.init(renderDevice, width, height, 1, nullptr, formats);
    marchingSteps = steps;
    randomTexture = randomTextureHandle;
    const MeshRecord& quadRecord = meshRecord(0);
    quad = GeometryRef{quadRecord.mesh, quadRecord.indexCount};
    scatterState.program = programs[ProgramSlot::Scatter];
    compositeState.program = programs[ProgramSlot::Copy];
    blur.init(renderDevice, target.textures[0], width, height, kTextureR11G11B10F, programs[ProgramSlot::DepthAwareBlur],
              quad);
}

void VolumetricPass::scatter(int32_t sceneTimeMs, int32_t depthTexture, const CameraMatrices& camera,
                             const LightSet& lights, const Medium& medium) {
    UniformList& list = scatterState.uniforms;
    list.clear();
    addScreenUniforms(list, target.width, target.height);
    list.add(makeUniformMat4("vs_from_ws", camera.view));
    list.add(makeUniformMat4("ws_from_cs", inverted(camera.viewProjection)));
    list.add(makeUniform1f("time", static_cast<float>(sceneTimeMs) * 0.001f));
    // With the identity as object space, lcs_from_os[i] are the world-to-light-clip matrices.
    setLightUniforms(list, lights, identity());
    addMediumUniforms(list, medium);
    list.add(makeUniformTexture("depthMap", depthTexture));
    list.add(makeUniformTexture("randomTexture", randomTexture));
    list.add(makeUniform1f("forwardScatteringStrength", medium.forwardScatteringStrength));
    list.add(makeUniform1f("scatteringIntensity", medium.scatteringIntensity));
    list.add(makeUniformInt("marchingSteps", marchingSteps));
    device->draw(target.renderTarget(), rasterNoDepth, quad, scatterState);
}

void VolumetricPass::composite(const RenderTarget& destination) {
    compositeState.blend = addByAlpha();
    UniformList& list = compositeState.uniforms;
    list.clear();
    addScreenUniforms(list, destination.width, destination.height);
    list.add(makeUniformTexture("texture0", target.textures[0]));
    device->draw(destination, rasterNoDepth, quad, compositeState);
}

void VolumetricPass::draw(int32_t sceneTimeMs, const RenderTarget& destination, int32_t depthTexture,
                          const CameraMatrices& camera, const LightSet& lights, const Medium& medium) {
    scatter(sceneTimeMs, depthTexture, camera, lights, medium);
    blur.run(depthTexture);
    composite(destination);
}
