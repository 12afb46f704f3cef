/*
 * Allocates the scenes, lists them by SceneId and builds them in a different order. create() must
 * run first, since the other two methods use the pointers it stores.
 */
#include "scenes/scene_set.h"

namespace velorin {

void SceneSet::create() {
    street = new StreetScene();
    lampRow = new LampRowScene();
    bridge = new BridgeScene();
    railway = new RailwayScene();
    skatePark = new SkateParkScene();
}

void SceneSet::timelineOrder(Scene* out[kSceneCount]) const {
    out[static_cast<int>(SceneId::Street)] = street;
    out[static_cast<int>(SceneId::LampRow)] = lampRow;
    out[static_cast<int>(SceneId::Bridge)] = bridge;
    out[static_cast<int>(SceneId::Railway)] = railway;
    out[static_cast<int>(SceneId::SkatePark)] = skatePark;
}

void SceneSet::build(const SceneBuildInputs& inputs) {
    // Built before the street so that the park lamp mesh is first registered under the skate
    // park's name.
    skatePark->build(inputs);
    bridge->build(inputs);
    street->build(inputs);
    railway->build(inputs);
    lampRow->build(inputs);
}

}  // namespace velorin
