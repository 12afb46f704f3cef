#pragma once

#include "geometry/mesh_builder.h"

namespace velorin {

// Parts several generators share. Each replaces what the builder held.

// An open cylinder of radius 1 from y = 0 to y = 1: makeGrid(24, 4) lathed with (0, 1), (1, 1).
MeshBuilder& makeOpenTube(MeshBuilder& b);
// A cylinder of radius 1 and height 1 with both caps: makeGrid(24, 4) lathed with (0, 0), (0, 1),
// (1, 1), (1, 0).
MeshBuilder& makeClosedDrum(MeshBuilder& b);
// The six unit-cube faces with separate vertices: makeCubeFaces(255).
MeshBuilder& makeBox(MeshBuilder& b);

// 0 within 0.0001 of zero, otherwise the sign: how far a vertex is pushed out along one axis when a
// small lathed solid is opened into a box with rounded edges. Vertices on the axis plane stay put.
float pushSign(float v);

// The finish every generator ends with: computeNormals, projectBoxUVs(uvScale), computeTangents.
MeshBuilder& finishSurface(MeshBuilder& b, float uvScale);

}  // namespace velorin
