/*
 * Adds light scattered by a medium to an already lit image, in three full-screen steps. A march
 * writes the scattered light to a half-size target, a depth-aware blur softens that texture, and a
 * blend adds it to the destination. The steps share the one target texture, so they must run in
 * that order, after init. The march and the blur read the same scene depth, which must therefore
 * be complete before draw.
 */
#include "scene/volumetric_pass.h"
#include "scene/scene_passes.h"

#include "geometry/mesh_table.h"
#include "math/mat4.h"
#include "render/formats.h"
#include "render/fullscreen_pass.h"
#include "render/uniform.h"
#include "scene/lights.h"
#include "timeline/camera.h"
#include "timeline/frame_facts.h"

namespace velorin {

void VolumetricPass::init(RenderDevice& renderDevice, int32_t internalWidth, int32_t internalHeight, int32_t steps,
                          const VolumetricPrograms& programs, TextureHandle noiseTexture) {
    device = &renderDevice;
    // Integer halving rounds down: 1281 by 721 gives a 640 by 360 target.
    const int32_t width = internalWidth / 2;
    const int32_t height = internalHeight / 2;
    const TextureFormat formats[1] = {kTextureR11G11B10F};
    target.init(renderDevice, width, height, 1, nullptr, formats);
    marchingSteps = steps;
    randomTexture = noiseTexture;
    quad = fullScreenQuadGeometry();
    scatterState.program = programs.scatter;
    compositeState.program = programs.composite;
    // Needs the target and quad set above. The blur is given the target's own texture, which is
    // also the one composite reads.
    blur.init(renderDevice, programs.blur, target.textures[0], TextureHandle{}, width, height, kTextureR11G11B10F,
              quad);
}

// The light matrices must already be current for this frame; ShadowMaps::render writes them for
// the shadow-casting lights.
void VolumetricPass::scatter(int32_t sceneTimeMs, TextureHandle depthTexture, const CameraMatrices& camera,
                             const LightSet& lights, const Medium& medium) {
    const PassScope scope(scenePass(ScenePass::ScatteringMarch));
    UniformList& list = beginFullscreenDraw(scatterState, target.width, target.height);
    list.add(makeUniformMat4("vs_from_ws", camera.view));
    // Takes clip-space positions back to world space, where the lights are placed.
    list.add(makeUniformMat4("ws_from_cs", inverted(camera.viewProjection)));
    // Milliseconds to seconds: 2500 becomes 2.5.
    list.add(makeUniform1f("time", static_cast<float>(sceneTimeMs) * 0.001f));
    // With the identity as object space, lcs_from_os[i] are the world-to-light-clip matrices.
    setLightUniforms(list, lights, identity());
    addMediumUniforms(list, medium);
    list.add(makeUniformTexture("depthMap", depthTexture));
    list.add(makeUniformTexture("randomTexture", randomTexture));
    list.add(makeUniform1f("forwardScatteringStrength", medium.forwardScatteringStrength));
    list.add(makeUniform1f("scatteringIntensity", medium.scatteringIntensity));
    list.add(makeUniformInt("marchingSteps", marchingSteps));
    drawFullscreen(*device, target.renderTarget(), quad, scatterState);
}

void VolumetricPass::blurScattering(TextureHandle depthTexture) {
    const PassScope scope(scenePass(ScenePass::ScatteringBlur));
    const Uniform depthEdges[3] = {
        makeUniform1f("sharpness", kScatterBlurSharpness),
        makeUniform1f("zNear", kFrameFacts.nearPlane),
        makeUniformTexture("depthMap", depthTexture),
    };
    blur.run(depthEdges, 3);
}

void VolumetricPass::composite(const RenderTarget& destination) {
    const PassScope scope(scenePass(ScenePass::ScatteringComposite));
    // The copy program writes alpha 1 for the alpha-less HDR format: the light goes on unchanged.
    compositeState.blend = kAddByAlphaBlend;
    // Sized by the destination, not the half-size target, so the scattering is stretched over the
    // whole image.
    UniformList& list = beginFullscreenDraw(compositeState, destination.width, destination.height);
    list.add(makeUniformTexture("texture0", target.textures[0]));
    drawFullscreen(*device, destination, quad, compositeState);
}

void VolumetricPass::draw(int32_t sceneTimeMs, const RenderTarget& destination, TextureHandle depthTexture,
                          const CameraMatrices& camera, const LightSet& lights, const Medium& medium) {
    scatter(sceneTimeMs, depthTexture, camera, lights, medium);
    blurScattering(depthTexture);
    composite(destination);
}

}  // namespace velorin
