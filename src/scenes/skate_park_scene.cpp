#include "scenes/skate_park_scene.h"

#include "geometry/mesh_table.h"
#include "math/mat4.h"
#include "scene/name_registry.h"
#include "scene/scene_graph.h"
#include "scene/scene_renderer.h"
#include "scenes/scene_materials.h"
#include "timeline/curves.h"

namespace {
constexpr int32_t kSkateParkShadowMaps = 11;
constexpr float kLightOffset = 0.15f;
constexpr float kShadowNear = 0.15f;

// Meshes 1 to 14, in index order.
const char* const kSkateParkMeshNames[] = {
    "streetLampPark103",     "halfPipePlatform103",       "halfPipeFence103",      "skateParkGround103",
    "skateParkWall103",      "skateParkWallTrapezoid103", "rampComplex103",        "trashCan103",
    "bench103",              "asphaltGroundPatch103",     "dirtGroundPatchLeft103", "dirtGroundPatchRight103",
    "whiteStrip103",         "skateParkGuardRail103",
};
}  // namespace

void SkateParkScene::build(const SceneBuildInputs& inputs) {
    buildCommon(inputs, kSkateParkShadowMaps);
    const ProgramSet& programs = *inputs.programs;
    configureGlowMaterial(emissive, programs);
    materialRegistry.add("emissive103", &emissive);
    configureConstantMaterial(trashCan, 0.02f, 0.4f, programs, ProgramSlot::LitConstant, ProgramSlot::ShadowMoments);
    materialRegistry.add("trashCan", &trashCan);
    configureConstantMaterial(white, 1.0f, 0.6f, programs, ProgramSlot::LitConstant, ProgramSlot::ShadowMoments);
    materialRegistry.add("white", &white);
    int32_t index = 1;
    for (const char* name : kSkateParkMeshNames) meshRegistry.add(name, &meshRecord(index++));
}

void SkateParkScene::update(Clock clock) {
    updateMedium(skateParkMediumCurve, clock.sceneTime, 0.03f, 0.85f);
    const Transform head = parkLampHead(-0.4f, 0.1396263f);
    for (int32_t i = 0; i < kSkateParkLightCount; ++i) {
        const LampPlacement& p = kSkateParkLamps[i];
        lights[i] = placeLight(lampBase(p.x, p.y, p.z, p.heading), head, kLightOffset, Vec3{100.0f, 100.0f, 60.0f},
                               2.617994f, kProfileStreetLight);
    }
    setLights(kSkateParkLightCount, lights);

    // Set before the first draw, so the skate park never shows the built values.
    emissive.setConstant(kEmissiveLuminance, 1500.0f, 1500.0f, 1500.0f);
    white.setConstant(kDiffuseColor, 0.6f).setConstant(kRoughness, 0.4f);
    renderer->clear();
    sceneSubtree(kSkateParkSubtree)->submit(*renderer, identity());
    renderShadowMaps(clock.sceneTime, kShadowNear);
}

void SkateParkScene::draw(Clock clock, Camera camera, const RenderTarget& target) { drawLit(clock, camera, target); }
