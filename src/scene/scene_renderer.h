#pragma once

// The draw list: every opaque object of the playing scene, one mesh with its world matrix and two
// ready-bound RenderStates (lit colour pass, depth-moment shadow pass).
//
// Usage:
//
//   // Loading (once): a zero-filled heap block with all 5120 slots constructed.
//   SceneRenderer* renderer = createSceneRenderer(device);
//   ... scene builds fill meshRegistry / materialRegistry ...
//   buildSceneGraph();                                   // scene_graph.h, the last loading step
//
//   // Scene::update, every frame:
//   renderer->clear();
//   sceneSubtree(kStreetSubtree)->submit(*renderer, identity());   // binds materials into slots
//   renderer->add(meshRecord(MeshRow::CloverStreetLamp), lampMaterial, translation(0, 0, 40.0f * k));   // direct adds
//   shadowMaps.render(*renderer, clock.sceneTime, lightSet, nearDistances);
//
//   // Scene::draw, per view:
//   CameraMatrices m = cameraMatrices(camera, float(target.width) / target.height, 0.1f);
//   device.clear(target.framebuffer, 0, 0);
//   renderer->draw(clock.sceneTime, target, rasterDepthLess, m, lightSet, &medium, false);
//
// draw appends per item "time", "ws_from_os", "vs_from_ws", "cs_from_vs", "vs_from_os", "zNear",
// the light uniforms of the lights that can reach the item (colour pass) and "mediumColor"/"mediumDensity" (when a
// medium is given), and skips items whose object-space box lies outside the view volume (no far plane).
// A large mesh is drawn piece by piece (mesh_chunks.h), each piece culled and lit on its own box.

#include <cstdint>

#include "geometry/mesh_table.h"
#include "math/mat4.h"
#include "render/render_state.h"
#include "scene/lights.h"
#include "timeline/camera.h"

namespace velorin {

struct RenderDevice;
struct Material;
struct LightSet;
struct Medium;

struct DrawItem {
    MeshRecord mesh;  // geometry and object-space bounds, copied
    Mat4 ws_from_os;
    RenderState colourState;
    RenderState depthState;
};

struct SceneRenderer {
    static constexpr int32_t kItemCapacity = 5120;

    DrawItem items[kItemCapacity];
    RenderDevice* device = nullptr;
    int32_t count = 0;
    RenderState scratch;
    LightSelection selection;  // the lights of the item being drawn

    void clear() { count = 0; }
    // Takes the next slot and binds the material into both of its states. Past the capacity the
    // last slot is reused (the scene data never gets there).
    DrawItem& add(const MeshRecord& mesh, const Material& material, const Mat4& ws_from_os);
    // Draws items 0..count-1 in order with the depth or the colour state. medium may be null (the
    // shadow pass needs none).
    void draw(int32_t timeMs, const RenderTarget& target, const RasterState& raster, const CameraMatrices& camera,
              const LightSet& lights, const Medium* medium, bool depthOnly);
};

// Allocates the renderer once, zero-filled on the heap, constructs every slot and gives it the
// device. Lives until the process ends.
SceneRenderer* createSceneRenderer(RenderDevice& device);

// View-volume test of an object-space box against the planes of cs_from_os: left, right, bottom,
// top and near; no far plane. A box touching a plane counts as visible.
bool isBoxVisible(const Vec3& boxMin, const Vec3& boxMax, const Mat4& cs_from_os);

}  // namespace velorin
