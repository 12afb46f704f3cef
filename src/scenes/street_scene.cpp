/*
 * Makes the photographed surfaces and lamp materials that scene-graph nodes find by name, and
 * lights a street of evenly spaced lamps. The build configures each material before registering
 * it, then registers the meshes. Each update sets the fog, remakes the lights, restores the two
 * lamp materials, refills the shared draw list from the street's subtree and renders the shadow
 * maps last, since they are drawn from that list for those lights.
 */
#include "scenes/street_scene.h"

#include "math/mat4.h"
#include "scene/name_registry.h"
#include "scene/scene_graph.h"
#include "scene/scene_renderer.h"
#include "scenes/scene_materials.h"
#include "timeline/curves.h"

namespace velorin {

namespace {
constexpr int32_t kStreetShadowMaps = 10;
constexpr float kLightOffset = 0.15f;
constexpr float kShadowNear = 0.15f;
constexpr float kLampSpacing = 26.0f;

// The skate park registers the park lamp first, under its own name, which stays the one found
// from the mesh.
// clang-format off
const NamedMesh kStreetMeshes[] = {
    {MeshRow::ConcreteBlock,  "concreteBlock108"},
    {MeshRow::Grass,          "grass108"},
    {MeshRow::ParkStreetLamp, "streetLamp108"},
};
// clang-format on
}  // namespace

void StreetScene::build(const SceneBuildInputs& inputs) {
    buildCommon(inputs, kStreetShadowMaps);
    const ScenePrograms& programs = *inputs.programs;
    const TextureSetHandles& sets = *inputs.textureSets;

    // Set 1 has no occlusion texture, so the asphalt takes litTexturedParallax; the photographed
    // sets below bind one and take litTexturedParallaxAo.
    configurePhotoMaterial(asphalt, sets, 1, 0.01f, programs.litTexturedParallax, programs.shadowMoments);
    materialRegistry.add("aslphalt", &asphalt);  // the registered name is spelt so on purpose
    configurePhotoMaterial(concrete, sets, 2, 0.01f, programs.litTexturedParallaxAo, programs.shadowMoments);
    materialRegistry.add("concrete", &concrete);
    configurePhotoMaterial(dirt, sets, 3, 0.02f, programs.litTexturedParallaxAo, programs.shadowMoments);
    materialRegistry.add("dirt", &dirt);
    configurePhotoMaterial(lawn, sets, 4, 0.005f, programs.litTexturedParallaxAo, programs.shadowMoments);
    materialRegistry.add("lawn", &lawn);
    configurePhotoMaterial(wildGrass, sets, 5, 0.005f, programs.litTexturedParallaxAo, programs.shadowMoments);
    materialRegistry.add("wildGrass", &wildGrass);
    configureConstantMaterial(streetLight, 0.5f, 0.15f, programs.litConstant, programs.shadowMoments);
    materialRegistry.add("streetLight", &streetLight);
    configureGlowMaterial(streetLightGlow, programs);
    materialRegistry.add("streetLight_emissive", &streetLightGlow);
    configurePhotoMaterial(wood, sets, 6, 0.05f, programs.litTexturedParallaxAo, programs.shadowMoments);
    materialRegistry.add("wood", &wood);

    registerMeshes(kStreetMeshes);
}

void StreetScene::update(Clock clock) {
    updateMedium(streetMediumCurve, clock.sceneTime, 0.02f, 0.6f);
    const Transform head = parkLampHead(-0.4f, 0.1396263f);
    // The lamps stand along x = 5.5 at z = 26 i + 6, so at 6, 32, 58 and so on. With a heading of
    // 0 the head of light 0 is at (5.1, 3.3, 6) before the light's own offset of 0.15.
    for (int32_t i = 0; i < kLightCount; ++i)
        lights[i] = placeLight(lampBase(5.5f, 0.0f, kLampSpacing * static_cast<float>(i) + 6.0f, 0.0f), head,
                               kLightOffset, Vec3{10.0f, 10.0f, 10.0f}, 2.443461f, kProfileStreetLight);
    setLights(kLightCount, lights);

    renderer->clear();
    // Repeats the built values each frame, so a change made elsewhere to this shared material does
    // not show in the street.
    streetLight.setConstant(kDiffuseColor, 0.5f).setConstant(kRoughness, 0.15f);
    // Replaces the built (10, 10, 10) and stays in force for later scenes that draw this material
    // without setting their own value.
    streetLightGlow.setConstant(kEmissiveLuminance, 50.0f, 80.0f, 100.0f);
    sceneSubtree(kStreetSubtree)->submit(*renderer, identity());
    renderShadowMaps(clock.sceneTime, kShadowNear);
}

void StreetScene::draw(Clock clock, Camera camera, const RenderTarget& target) { drawLit(clock, camera, target); }

}  // namespace velorin
