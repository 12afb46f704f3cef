// The Demo's calls into the scenes: creating them while loading, the scene graph after their
// contents (built by the scene row of the pass table), and the update of the playing shot's scene.
#include "demo/demo.h"
#include "scene/scene_graph.h"
#include "scenes/scene.h"

namespace velorin {

void Demo::updateScene(const Shot& shot, Clock clock) {
    if (shot.scene) shot.scene->update(clock);
}

void Demo::createScenes(Scene* list[kSceneCount]) {
    scenes.create();
    scenes.timelineOrder(list);
}

void Demo::buildSceneGraph() { velorin::buildSceneGraph(); }

}  // namespace velorin
