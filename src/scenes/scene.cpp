/*
 * Holds the steps the scenes share, from loading to the lit picture, and the helpers that place
 * lamps and their lights. buildCommon must run first, since it stores the device, renderer and
 * depth texture the other steps use. In a frame, updateMedium and setLights fill medium and
 * lightSet, renderShadowMaps draws the shared list for those lights, and drawLit turns the same
 * list, lights and medium into the picture.
 */
#include "scenes/scene.h"
#include "scene/scene_passes.h"
#include "scenes/scene_programs.h"

#include "math/vec.h"
#include "render/render_device.h"
#include "scene/name_registry.h"
#include "scene/scene_renderer.h"
#include "scene/volumetric_pass.h"
#include "timeline/frame_facts.h"
#include "timeline/param_curve.h"

namespace velorin {

Scene::Scene() {
    lightSet.count = 0;
    lightSet.lights = nullptr;
    lightSet.shadowMaps = ShadowMapArray{};
}

void Scene::update(Clock clock) { (void)clock; }

// The config, device, renderer and scattering pass are kept as pointers, so they must outlive the
// scene. lightSet takes the maps only after init has created them.
void Scene::buildCommon(const SceneBuildInputs& inputs, int32_t mapCount) {
    settings = inputs.config;
    device = inputs.device;
    renderer = inputs.renderer;
    depthTexture = inputs.depthTexture;
    volumetricPass = inputs.volumetricPass;
    shadowMaps.init(*device, inputs.programs->shadowBlur, mapCount, kFrameFacts.shadowMapSize);
    lightSet.shadowMaps = shadowMaps.maps;
}

void Scene::updateMedium(const ParamCurve& curve, int32_t sceneTime, float scatteringIntensity,
                         float forwardScatteringStrength) {
    const Vec4 v = curve.evaluate4(static_cast<float>(sceneTime));
    medium.colour = Vec3{v.x, v.y, v.z};
    // Squaring keeps the density from going negative and gives finer control near zero: a curve
    // value of 0.1 gives 0.01, and -0.1 gives the same.
    medium.density = v.w * v.w;
    medium.scatteringIntensity = scatteringIntensity;
    medium.forwardScatteringStrength = forwardScatteringStrength;
}

void Scene::setLights(int32_t count, Light* lights) {
    lightSet.ambient = Vec3{0.0f, 0.0f, 0.0f};
    lightSet.init(count, lights);
}

void Scene::renderShadowMaps(int32_t sceneTime, float nearPlane) {
    float nearDistances[kMaxLights];
    // Filled for kMaxLights rather than the current count, so the near plane is set whichever
    // lights are in the set.
    for (float& n : nearDistances) n = nearPlane;
    shadowMaps.render(*renderer, sceneTime, lightSet, nearDistances);
}

void Scene::drawLit(Clock clock, const Camera& camera, const RenderTarget& target) {
    // One set of matrices serves both passes and the scattering, so their depths agree. The casts
    // avoid an integer division, which would turn 1920 / 1080 into 1.
    const CameraMatrices matrices = cameraMatrices(
        camera, static_cast<float>(target.width) / static_cast<float>(target.height), kFrameFacts.nearPlane);
    {
        const PassScope scope(scenePass(ScenePass::LitScene));
        device->clear(target.framebuffer, 0.0f, 0.0f);
        // Depth first, with the cheap depth-moment programs and a little farther than the surfaces
        // lie, so the lit pass shades only fragments at (or a hair behind) the nearest surface. The
        // nearest fragment still passes its less-than test and writes its own depth, and of equally
        // near ones the first drawn still wins: the picture and the depth are the one-pass ones.
        renderer->draw(clock.sceneTime, target, rasterDepthPrepass, matrices, lightSet, nullptr, true);
        renderer->draw(clock.sceneTime, target, rasterDepthLess, matrices, lightSet, &medium, false);
    }
    // Comes after the lit pass because it reads the depth left there; depthTexture must therefore
    // be the depth attachment of target.
    if (volumetricPass) volumetricPass->draw(clock.sceneTime, target, depthTexture, matrices, lightSet, medium);
}

void registerMeshes(std::span<const NamedMesh> meshes) {
    for (const NamedMesh& m : meshes) meshRegistry.add(m.name, &meshRecord(m.row));
}

Light placeLight(const Transform& base, const Transform& head, float offset, Vec3 colour, float coneAngle,
                 LightProfile profile) {
    // The offset is composed innermost, so it moves the light along its own turned Z and not along
    // the lamp's.
    const Transform pose = composed(composed(base, head), Transform::fromTranslation(0.0f, 0.0f, offset));
    Light light;
    light.position = pose.position;
    light.rotation = pose.rotation;
    light.colour = colour;
    light.coneAngle = coneAngle;
    light.frontDistance = 0.0f;
    light.profile = profile;
    return light;
}

Transform parkLampHead(float sideways, float turn) {
    Transform h = Transform::fromAxisAngle(-1.570796f, 1.0f, 0.0f, 0.0f);
    h.rotate(turn, 0.0f, 1.0f, 0.0f);
    return composed(Transform::fromTranslation(sideways, 3.3f, 0.0f), h);
}

Transform lampBase(float x, float y, float z, float angle) {
    Transform base = Transform::fromTranslation(x, y, z);
    base.rotate(angle, 0.0f, 1.0f, 0.0f);
    return base;
}

}  // namespace velorin
