#pragma once

#include "demo/shader_table.h"
#include "demo/texture_set.h"
#include "render/render_device.h"
#include "scene/scene_renderer.h"
#include "scenes/scene_set.h"
#include "timeline/timeline.h"

namespace velorin {

// The five scenes built as the loading sequence builds them (programs, the 37 meshes, the scene
// renderer, the builds in loading order, the scene graph), without the texture sets: textured
// materials then name texture handle 0, which changes no count, position or material constant.
// Built once per test process; the scenes keep state between tests as they do between shots.
struct SceneWorld {
    RenderDevice device;
    ShaderTable shaders{device};
    TextureSetLoader textureSets{device};
    SceneRenderer* renderer = nullptr;
    SceneSet scenes;
    Timeline timeline;
    TextureHandle sceneTargetColour;
    TextureHandle sceneTargetDepth;
    FramebufferHandle sceneFramebuffer;
    // Shared material constants as the builds left them, before any update ran.
    float builtDefaultRoughness = 0.0f;
    float builtStreetGlow[3] = {};
    float builtSkateParkGlow[3] = {};
};

// Null (with a gtest failure) when no GL context can be had.
SceneWorld* sharedSceneWorld();

// A scene's update at scene time `sceneTime`.
void updateAt(Scene& scene, int32_t sceneTime);

}  // namespace velorin
