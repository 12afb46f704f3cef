/*
 * Builds the demo's scenes once per test process around a small offscreen target and hands the
 * same world to each test that asks. The build runs in dependency order: context, static
 * initialisers and curves, then device, programs, meshes and renderer, then the scenes and their
 * graph. At the end it records a few material constants, and updateAt() drives one scene at a
 * chosen time.
 */
#include "scene_world.h"
#include "platform/gl_lookup.h"

#include <gtest/gtest.h>

#include "demo/pass_programs.h"
#include "demo/static_init.h"
#include "geometry/mesh_table.h"
#include "render/formats.h"
#include "scene/materials.h"
#include "scene/name_registry.h"
#include "scene/scene_graph.h"
#include "support/gl_fixture.h"
#include "timeline/curves.h"

namespace velorin {

namespace {
// 48 x 27 keeps a 16:9 picture at very few pixels.
constexpr int kTargetWidth = 48;
constexpr int kTargetHeight = 27;
}  // namespace

SceneWorld* sharedSceneWorld() {
    static SceneWorld* world = nullptr;
    if (world) return world;
    if (!ensureGlContext()) return nullptr;
    runStaticInitializers();
    initCurves();
    world = new SceneWorld();
    if (!world->device.init(lookupGlProc)) {
        ADD_FAILURE() << "device init failed";
        return nullptr;
    }
    // step() and buildMesh() do their work inside the loop conditions; each loop ends at the first
    // index that returns false.
    for (int32_t i = 0; world->shaders.step(i); ++i) {}
    for (int32_t i = 0; buildMesh(world->device, static_cast<MeshRow>(i)); ++i) {}
    world->renderer = createSceneRenderer(world->device);
    world->scenes.create();
    Scene* list[kSceneCount];
    world->scenes.timelineOrder(list);
    world->timeline.build(list);

    world->sceneTargetColour = createTextureStorage(world->device, kTargetWidth, kTargetHeight, kTextureR11G11B10F);
    world->sceneTargetDepth = createTextureStorage(world->device, kTargetWidth, kTargetHeight, kTextureDepth);
    const TextureHandle attachments[2] = {world->sceneTargetColour, world->sceneTargetDepth};
    world->sceneFramebuffer = world->device.createFramebuffer(attachments, 2);

    SceneBuildInputs inputs;
    inputs.device = &world->device;
    inputs.renderer = world->renderer;
    // A named local because inputs holds a pointer to it, which has to stay valid through build().
    const ScenePrograms programs = scenePrograms(world->shaders.programs());
    inputs.programs = &programs;
    inputs.textureSets = &world->textureSets.handles();
    inputs.depthTexture = world->sceneTargetDepth;
    world->scenes.build(inputs);
    buildSceneGraph();
    // Copied before any update runs: LampRow's update, for one, moves this roughness from 0.15 to
    // 0.4.
    world->builtDefaultRoughness = materialRegistry.find("default")->params[kRoughness].value[0];
    for (int k = 0; k < 3; ++k) {
        world->builtStreetGlow[k] = materialRegistry.find("streetLight_emissive")->params[kEmissiveLuminance].value[k];
        world->builtSkateParkGlow[k] = materialRegistry.find("emissive103")->params[kEmissiveLuminance].value[k];
    }
    return world;
}

void updateAt(Scene& scene, int32_t sceneTime) {
    Clock clock;
    clock.sceneTime = sceneTime;
    scene.update(clock);
}

}  // namespace velorin
