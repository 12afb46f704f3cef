#include "scenes/bridge_scene.h"

#include "geometry/mesh_table.h"
#include "math/mat4.h"
#include "scene/name_registry.h"
#include "scene/scene_graph.h"
#include "scene/scene_renderer.h"
#include "timeline/curves.h"

namespace {

constexpr int32_t kBridgeShadowMaps = 11;
constexpr float kLightOffset = 0.15f;
constexpr float kShadowNear = 0.15f;

struct NamedMesh {
    int32_t index;
    const char* name;
};

const NamedMesh kBridgeMeshes[] = {
    {15, "guardRailHorizontal"},  {16, "guardRailInclined"}, {17, "bridgeAbutmentWingwall"},
    {18, "bridgeEmbankmentSlope"}, {19, "bridge"},           {20, "bridgePillar"},
    {21, "streetLampTall"},       {22, "streetLampPark_emissive"}, {23, "distantLight_emissive"},
};

}  // namespace

void BridgeScene::build(const SceneBuildInputs& inputs) {
    buildCommon(inputs, kBridgeShadowMaps);
    for (const NamedMesh& m : kBridgeMeshes) meshRegistry.add(m.name, &meshRecord(m.index));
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
    renderer->clear();
    sceneSubtree(kBridgeSubtree)->submit(*renderer, identity());
    renderShadowMaps(clock.sceneTime, kShadowNear);
}

void BridgeScene::draw(Clock clock, Camera camera, const RenderTarget& target) { drawLit(clock, camera, target); }
