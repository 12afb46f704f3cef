#include "geometry/generators/shared_parts.h"

namespace {

const ProfileKey kOpenTubeProfile[] = {{0, 0, 1}, {0, 1, 1}};
const ProfileKey kClosedDrumProfile[] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}};

}  // namespace

MeshBuilder& makeOpenTube(MeshBuilder& b) { return b.makeGrid(24, 4).lathe(kOpenTubeProfile); }

MeshBuilder& makeClosedDrum(MeshBuilder& b) { return b.makeGrid(24, 4).lathe(kClosedDrumProfile); }

MeshBuilder& makeBox(MeshBuilder& b) { return b.makeCubeFaces(255); }

MeshBuilder& finishSurface(MeshBuilder& b, float uvScale) {
    return b.computeNormals().projectBoxUVs(uvScale).computeTangents();
}
