/*
 * Lights a park from a table of lamp placements and draws one scene-graph subtree. The build
 * registers three materials and the park's meshes; this scene is built first, so its names are
 * found ahead of later registrations. Each update sets the fog, remakes the lights, adjusts two
 * shared materials, refills the draw list and then renders the shadow maps, which need the lights
 * and the list in place.
 */
#include "scenes/skate_park_scene.h"

#include "math/mat4.h"
#include "scene/name_registry.h"
#include "scene/scene_graph.h"
#include "scene/scene_renderer.h"
#include "scenes/scene_materials.h"
#include "timeline/curves.h"

namespace velorin {

namespace {
constexpr int32_t kSkateParkShadowMaps = 11;
constexpr float kLightOffset = 0.15f;
constexpr float kShadowNear = 0.15f;

// clang-format off
const NamedMesh kSkateParkMeshes[] = {
    {MeshRow::ParkStreetLamp,       "streetLampPark103"},
    {MeshRow::HalfPipePlatform,     "halfPipePlatform103"},
    {MeshRow::HalfPipeFence,        "halfPipeFence103"},
    {MeshRow::SkateParkGround,      "skateParkGround103"},
    {MeshRow::SkateParkWall,        "skateParkWall103"},
    {MeshRow::TrapezoidWall,        "skateParkWallTrapezoid103"},
    {MeshRow::RampComplex,          "rampComplex103"},
    {MeshRow::TrashCan,             "trashCan103"},
    {MeshRow::Bench,                "bench103"},
    {MeshRow::AsphaltGroundPatch,   "asphaltGroundPatch103"},
    {MeshRow::LeftDirtGroundPatch,  "dirtGroundPatchLeft103"},
    {MeshRow::RightDirtGroundPatch, "dirtGroundPatchRight103"},
    {MeshRow::WhiteStrip,           "whiteStrip103"},
    {MeshRow::SkateParkGuardRail,   "skateParkGuardRail103"},
};
// clang-format on
}  // namespace

void SkateParkScene::build(const SceneBuildInputs& inputs) {
    buildCommon(inputs, kSkateParkShadowMaps);
    const ScenePrograms& programs = *inputs.programs;
    configureGlowMaterial(emissive, programs);
    materialRegistry.add("emissive103", &emissive);
    configureConstantMaterial(trashCan, 0.02f, 0.4f, programs.litConstant, programs.shadowMoments);
    materialRegistry.add("trashCan", &trashCan);
    configureConstantMaterial(white, 1.0f, 0.6f, programs.litConstant, programs.shadowMoments);
    materialRegistry.add("white", &white);
    registerMeshes(kSkateParkMeshes);
}

void SkateParkScene::update(Clock clock) {
    updateMedium(skateParkMediumCurve, clock.sceneTime, 0.03f, 0.85f);
    // One head serves all nine lights, since only the base differs between them: 0.4 m sideways
    // along X and a turn of 0.1396263 radians, which is 8 degrees.
    const Transform head = parkLampHead(-0.4f, 0.1396263f);
    for (int32_t i = 0; i < kSkateParkLightCount; ++i) {
        const LampPlacement& p = kSkateParkLamps[i];
        lights[i] = placeLight(lampBase(p.x, p.y, p.z, p.heading), head, kLightOffset, Vec3{100.0f, 100.0f, 60.0f},
                               2.617994f, kProfileStreetLight);
    }
    // Scales the colours by their cones, so it must run once per refill of the array; a second
    // call on the same lights would scale them again.
    setLights(kSkateParkLightCount, lights);

    // Set before the first draw, so the skate park never shows the built values.
    emissive.setConstant(kEmissiveLuminance, 1500.0f, 1500.0f, 1500.0f);
    // The built diffuse 1.0 and roughness 0.6 hold only until this scene's first update; from then
    // on whatever draws "white" gets these values.
    white.setConstant(kDiffuseColor, 0.6f).setConstant(kRoughness, 0.4f);
    renderer->clear();
    sceneSubtree(kSkateParkSubtree)->submit(*renderer, identity());
    renderShadowMaps(clock.sceneTime, kShadowNear);
}

void SkateParkScene::draw(Clock clock, Camera camera, const RenderTarget& target) { drawLit(clock, camera, target); }

}  // namespace velorin
