/*
 * Lights the bridge with park lamps from a fixed table and takes its geometry from one scene-graph
 * subtree. Each update places the lights, refills the draw list and then renders the shadow maps,
 * which need both. draw only forwards to drawLit, so an update has to come before it.
 */
#include "scenes/bridge_scene.h"

#include "math/mat4.h"
#include "scene/scene_graph.h"
#include "scene/scene_renderer.h"
#include "timeline/curves.h"

namespace velorin {

namespace {

constexpr int32_t kBridgeShadowMaps = 11;
constexpr float kLightOffset = 0.15f;
constexpr float kShadowNear = 0.15f;

// clang-format off
const NamedMesh kBridgeMeshes[] = {
    {MeshRow::HorizontalGuardRail,    "guardRailHorizontal"},
    {MeshRow::InclinedGuardRail,      "guardRailInclined"},
    {MeshRow::BridgeWingWall,         "bridgeAbutmentWingwall"},
    {MeshRow::BridgeEmbankmentSlope,  "bridgeEmbankmentSlope"},
    {MeshRow::BridgeDeck,             "bridge"},
    {MeshRow::BridgePillar,           "bridgePillar"},
    {MeshRow::TallStreetLamp,         "streetLampTall"},
    {MeshRow::ParkStreetLampEmissive, "streetLampPark_emissive"},
    {MeshRow::DistantLight,           "distantLight_emissive"},
};
// clang-format on

}  // namespace

// Must run before buildSceneGraph, the last loading step, which comes after the scenes have filled
// the registries.
void BridgeScene::build(const SceneBuildInputs& inputs) {
    buildCommon(inputs, kBridgeShadowMaps);
    registerMeshes(kBridgeMeshes);
}

void BridgeScene::update(Clock clock) {
    updateMedium(bridgeMediumCurve, clock.sceneTime, 0.007f, 0.75f);
    const Transform head = parkLampHead(-0.4f, 0.1396263f);
    for (int32_t i = 0; i < kBridgeLightCount; ++i) {
        const LampPlacement& p = kBridgeLamps[i];
        lights[i] = placeLight(lampBase(p.x, p.y, p.z, p.heading), head, kLightOffset, Vec3{15.0f, 15.0f, 15.0f},
                               2.617994f, kProfileStreetLight);
    }
    setLights(kBridgeLightCount, lights);
    // add appends to the list, so without this the last frame's items would stay and the slots
    // would run out.
    renderer->clear();
    sceneSubtree(kBridgeSubtree)->submit(*renderer, identity());
    renderShadowMaps(clock.sceneTime, kShadowNear);
}

void BridgeScene::draw(Clock clock, Camera camera, const RenderTarget& target) { drawLit(clock, camera, target); }

}  // namespace velorin
