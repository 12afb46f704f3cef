// The Demo's calls into the scenes: creating and building them while loading, and each frame's
// update and draw of the playing shot's scene.
#include "demo/demo.h"
#include "demo/pass_programs.h"
#include "scene/scene_graph.h"
#include "scenes/scene.h"

namespace velorin {

void Demo::updateScene(const Shot& shot, Clock clock) {
    if (shot.scene) shot.scene->update(clock);
}

void Demo::drawScene(const Shot& shot, Clock clock, const Camera& camera, const RenderTarget& target) {
    if (shot.scene) shot.scene->draw(clock, camera, target);
}

void Demo::createScenes(Scene* list[kSceneCount]) {
    scenes.create();
    scenes.timelineOrder(list);
}

void Demo::buildSceneContents() {
    SceneBuildInputs inputs;
    inputs.config = config;
    inputs.device = device;
    inputs.renderer = sceneRenderer;
    const ScenePrograms programs = scenePrograms(shaderTable.programs());
    inputs.programs = &programs;
    inputs.textureSets = &textureSetLoader.handles();
    inputs.depthTexture = sceneTarget.textures[1];
    inputs.volumetricPass = &volumetricPass;
    scenes.build(inputs);
}

void Demo::buildSceneGraph() { velorin::buildSceneGraph(); }

}  // namespace velorin
