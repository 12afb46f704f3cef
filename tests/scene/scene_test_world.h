#pragma once

// Pieces the GPU scene tests build their small worlds from.
//
// Every GL suite of the program draws through the one device below: a device caches what it last
// bound (program, textures, framebuffer, blending), so two devices taking turns in the shared
// context would each skip binds they wrongly believe are still in place.

#include "geometry/mesh_builder.h"
#include "geometry/mesh_table.h"
#include "geometry/vertex_layout.h"
#include "math/quat.h"
#include "platform/gl_lookup.h"
#include "render/render_device.h"

namespace velorin {

// The shared device, initialised on first use (the GL context must be current); null when GL entry
// points are missing.
inline RenderDevice* sceneTestDevice() {
    static RenderDevice* device = [] {
        RenderDevice* created = new RenderDevice{};
        return created->init(lookupGlProc) ? created : nullptr;
    }();
    return device;
}

// Finishes `builder` as a lit surface (normals, tangents), uploads it as quads with the full
// surface layout into a new device mesh and returns its record with the object-space bounds.
inline MeshRecord uploadBuilt(RenderDevice& device, MeshBuilder& builder) {
    builder.computeNormals().computeTangents();
    const Box bounds = builder.computeBounds();
    MeshRecord record{};
    record.mesh = device.createMesh();
    record.indexCount = uploadMesh(device, record.mesh, builder, glenum::kQuads, kMaskSurface, SurfaceLayout);
    record.boundsMin = bounds.min;
    record.boundsMax = bounds.max;
    return record;
}

// The 20 x 20 ground plane at y = 0, facing +Y.
inline MeshRecord uploadGroundPlane(RenderDevice& device, MeshBuilder& builder) {
    builder.makeGrid(1, 1).translate(-0.5f, -0.5f, 0.0f).scale(20.0f, 20.0f, 1.0f).rotate(-1.5707963f, Vec3{1, 0, 0});
    return uploadBuilt(device, builder);
}

// The pose of a light or camera looking straight down (-Y); its image up is world -Z.
inline Quat pointingDown() { return fromAxisAngle(-1.5707963f, 1.0f, 0.0f, 0.0f); }

}  // namespace velorin
