/*
 * Lights a road with a line of evenly spaced lamps and draws one scene-graph subtree. It registers
 * just its own meshes and the catenary material; the lamp and the glow of its heads come from the
 * skate park, so changes there show here too. In the update the lights and the draw list must be
 * in place before the shadow maps are rendered.
 */
#include "scenes/railway_scene.h"

#include "math/mat4.h"
#include "scene/name_registry.h"
#include "scene/scene_graph.h"
#include "scene/scene_renderer.h"
#include "scenes/scene_materials.h"
#include "timeline/curves.h"

namespace velorin {

namespace {
constexpr int32_t kRailwayShadowMaps = 11;
constexpr float kLightOffset = 0.15f;
constexpr float kShadowNear = 0.15f;
constexpr float kLampSpacing = 15.0f;

// clang-format off
const NamedMesh kRailwayMeshes[] = {
    {MeshRow::Fence,            "fence203"},
    {MeshRow::RoadEmbankment,   "roadEmbankment203"},
    {MeshRow::PedestrianFigure, "pedestrian203"},
    {MeshRow::DirtPatch,        "dirtPatch203"},
    {MeshRow::CatenaryMast,     "catenary203"},
};
// clang-format on
}  // namespace

void RailwayScene::build(const SceneBuildInputs& inputs) {
    buildCommon(inputs, kRailwayShadowMaps);
    configureConstantMaterial(catenary, 0.1f, 0.15f, inputs.programs->litConstant, inputs.programs->shadowMoments);
    materialRegistry.add("catenary", &catenary);
    registerMeshes(kRailwayMeshes);
}

void RailwayScene::update(Clock clock) {
    updateMedium(railwayMediumCurve, clock.sceneTime, 0.05f, 0.3f);
    // These heads turn 15 degrees, not the 8 of the other scenes' lamps.
    const Transform head = parkLampHead(-0.35f, 0.2617994f);
    // The lights stand 15 m apart, starting at z = -20: light 0 at -20, light 1 at -5, light 4 at
    // 40. Only the base moves; the head is the same for all five.
    for (int32_t i = 0; i < kLightCount; ++i)
        lights[i] = placeLight(lampBase(5.5f, 0.0f, kLampSpacing * static_cast<float>(i) - 20.0f, 0.0f), head,
                               kLightOffset, Vec3{5.0f, 5.0f, 5.0f}, 2.443461f, kProfileStreetLight);
    setLights(kLightCount, lights);

    renderer->clear();
    sceneSubtree(kRailwaySubtree)->submit(*renderer, identity());
    renderShadowMaps(clock.sceneTime, kShadowNear);
}

void RailwayScene::draw(Clock clock, Camera camera, const RenderTarget& target) { drawLit(clock, camera, target); }

}  // namespace velorin
