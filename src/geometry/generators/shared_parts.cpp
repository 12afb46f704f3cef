/*
 * Builds unit-sized parts in the caller's builder and returns it for chained scaling and placing,
 * and finishes assembled meshes.
 */
#include "geometry/generators/shared_parts.h"

#include "math/scalar.h"

namespace velorin {

namespace {

const ProfileKey kOpenTubeProfile[] = {{0, 0, 1}, {0, 1, 1}};
const ProfileKey kClosedDrumProfile[] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}};

}  // namespace

MeshBuilder& makeOpenTube(MeshBuilder& b) { return b.makeGrid(24, 4).lathe(kOpenTubeProfile); }

MeshBuilder& makeClosedDrum(MeshBuilder& b) { return b.makeGrid(24, 4).lathe(kClosedDrumProfile); }

MeshBuilder& makeBox(MeshBuilder& b) { return b.makeCubeFaces(255); }

float pushSign(float v) {
    if (absf(v) < 0.0001f) return 0.0f;
    return v > 0.0f ? 1.0f : -1.0f;
}

// Tangents come last because computeTangents reads the normals and the texture coordinates.
MeshBuilder& finishSurface(MeshBuilder& b, float uvScale) {
    return b.computeNormals().projectBoxUVs(uvScale).computeTangents();
}

}  // namespace velorin
