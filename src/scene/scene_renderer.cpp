/*
 * Collects draw items and draws them for a camera, in colour or depth only. Adding an item binds
 * its material for both passes at once, so drawing needs no material any more. Each draw copies
 * the item's state into the shared scratch state, appends the camera, medium and light uniforms
 * there and hands it to the device. The items themselves stay unchanged, so one list can serve
 * several passes.
 */
#include "scene/scene_renderer.h"

#include <new>

#include "platform/runtime.h"
#include "render/render_device.h"
#include "render/uniform.h"
#include "scene/lights.h"
#include "scene/materials.h"

namespace velorin {

SceneRenderer* createSceneRenderer(RenderDevice& device) {
    void* block = memAllocZeroed(1, sizeof(SceneRenderer));
    SceneRenderer* renderer = new (block) SceneRenderer();
    renderer->device = &device;
    return renderer;
}

DrawItem& SceneRenderer::add(const MeshRecord& mesh, const Material& material, const Mat4& ws_from_os) {
    // When the list is full, each further item replaces the last one and count stays at the
    // capacity.
    DrawItem& item = items[count < kItemCapacity ? count++ : kItemCapacity - 1];
    bindMaterial(material, item.colourState, kColourPass);
    bindMaterial(material, item.depthState, kDepthPass);
    item.mesh = mesh;
    item.ws_from_os = ws_from_os;
    return item;
}

namespace {

// One draw of an item's whole mesh or of one of its pieces, with the lights that reach its box.
void drawPiece(SceneRenderer& renderer, const GeometryRef& geometry, const Mat4& ws_from_os, const Vec3& boundsMin,
               const Vec3& boundsMax, const RenderTarget& target, const RasterState& raster, const LightSet& lights,
               bool depthOnly) {
    // Depth passes skip light selection and send no light uniforms.
    if (!depthOnly) {
        selectLights(lights, ws_from_os, boundsMin, boundsMax, renderer.selection);
        setLightUniforms(renderer.scratch.uniforms, lights, renderer.selection);
    }
    renderer.device->draw(target, raster, geometry, renderer.scratch);
}

}  // namespace

void SceneRenderer::draw(int32_t timeMs, const RenderTarget& target, const RasterState& raster,
                         const CameraMatrices& camera, const LightSet& lights, const Medium* medium, bool depthOnly) {
    const float seconds = static_cast<float>(timeMs) * 0.001f;
    for (int32_t i = 0; i < count; ++i) {
        const DrawItem& item = items[i];
        scratch = depthOnly ? item.depthState : item.colourState;
        // A material without a program for this pass is left out of it, so one with no depth
        // program is absent from depth-only draws.
        if (!scratch.program.valid()) continue;

        const Mat4 cs_from_os = camera.viewProjection * item.ws_from_os;
        if (!isBoxVisible(item.mesh.boundsMin, item.mesh.boundsMax, cs_from_os)) continue;

        UniformList& list = scratch.uniforms;
        list.add(makeUniform1f("time", seconds));
        list.add(makeUniformMat4("ws_from_os", item.ws_from_os));
        list.add(makeUniformMat4("vs_from_ws", camera.view));
        list.add(makeUniformMat4("cs_from_vs", camera.projection));
        list.add(makeUniformMat4("vs_from_os", camera.view * item.ws_from_os));
        list.add(makeUniform1f("zNear", camera.nearPlane));
        if (medium) addMediumUniforms(list, *medium);
        const MeshRecord& mesh = item.mesh;
        if (mesh.chunkCount == 0) {
            drawPiece(*this, mesh.geometry(), item.ws_from_os, mesh.boundsMin, mesh.boundsMax, target, raster, lights,
                      depthOnly);
            continue;
        }
        // Pieces outside the view hold no fragment; the others go in their mesh order.
        const int32_t itemUniforms = list.count;
        for (int32_t k = 0; k < mesh.chunkCount; ++k) {
            const MeshChunk& chunk = mesh.chunks[k];
            if (!isBoxVisible(chunk.boundsMin, chunk.boundsMax, cs_from_os)) continue;
            // Drops the light uniforms of the previous piece and keeps the item's own; without
            // this the list would grow with every piece.
            list.count = itemUniforms;
            drawPiece(*this, mesh.chunkGeometry(k), item.ws_from_os, chunk.boundsMin, chunk.boundsMax, target, raster,
                      lights, depthOnly);
        }
    }
}

bool isBoxVisible(const Vec3& boxMin, const Vec3& boxMax, const Mat4& cs_from_os) {
    const float* m = cs_from_os.m;
    // Row r of a column-major matrix: m[r], m[4 + r], m[8 + r], m[12 + r].
    auto row = [m](int r) { return Vec4{m[r], m[4 + r], m[8 + r], m[12 + r]}; };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A clip-space point is inside when -w <= x <= w, so the left plane is row 3 plus row 0 and
    // the right one row 3 minus row 0. There is no far plane, so distance alone does not cull a
    // box.
    const Vec4 planes[5] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2};  // left right bottom top near
    for (const Vec4& plane : planes) {
        // Only the corner furthest along the plane normal can keep the box inside.
        const float x = plane.x > 0.0f ? boxMax.x : boxMin.x;
        const float y = plane.y > 0.0f ? boxMax.y : boxMin.y;
        const float z = plane.z > 0.0f ? boxMax.z : boxMin.z;
        // For a plane x + 5 >= 0 and a box from x = -8 to -6, the corner at -6 gives -1, so the
        // whole box is outside. A box that touches a plane counts as visible.
        if (plane.x * x + plane.y * y + plane.z * z + plane.w < 0.0f) return false;
    }
    return true;
}

}  // namespace velorin
