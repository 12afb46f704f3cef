#pragma once

// The five scene objects of the demo, created and built by the loading sequence.
//
// Usage (Demo::load):
//
//   scenes.create();                          // heap objects, alive until the process ends
//   Scene* list[kSceneCount];
//   scenes.timelineOrder(list);               // street, lamp row, bridge, railway, skate park
//   timeline.build(list);
//   ...
//   scenes.build(inputs);                     // skate park, bridge, street, railway, lamp row
//   buildSceneGraph();                        // the registries are complete only now

#include "scenes/bridge_scene.h"
#include "scenes/lamp_row_scene.h"
#include "scenes/railway_scene.h"
#include "scenes/skate_park_scene.h"
#include "scenes/street_scene.h"
#include "timeline/shot.h"

namespace velorin {

// The light profiles the five scenes' lights use: the demo builds its lit and scattering programs
// for these only.
constexpr uint32_t kSceneLightProfiles = lightProfileBit(kProfileStreetLight) | lightProfileBit(kProfileParkingLight);

struct SceneSet {
    StreetScene* street = nullptr;
    LampRowScene* lampRow = nullptr;
    BridgeScene* bridge = nullptr;
    RailwayScene* railway = nullptr;
    SkateParkScene* skatePark = nullptr;

    void create();
    // Indexed by SceneId.
    void timelineOrder(Scene* out[kSceneCount]) const;
    // Builds in the order whose registrations the scene graph's names resolve against: later
    // registrations of a name never shadow earlier ones.
    void build(const SceneBuildInputs& inputs);
};

}  // namespace velorin
