#pragma once

#include "geometry/mesh_builder.h"
#include "math/vec.h"

namespace velorin {

// A low wall swept along a quadrilateral footprint whose corners are rounded by small arcs. Points
// are (x, z) pairs; the footprint runs counter-clockwise when x points right and z up.

constexpr float kRoundedWallHeight = 0.45f;
constexpr float kRoundedWallEdgeRadius = 0.02f;
constexpr int32_t kRoundedWallPointsPerCorner = 7;
constexpr int32_t kRoundedWallPathPoints = 28;

struct RoundedWallPath {
    Vec2 points[kRoundedWallPathPoints];   // on the arcs around the corners
    Vec2 normals[kRoundedWallPathPoints];  // unit, pointing into the footprint
    Vec2 inset[kRoundedWallPathPoints];    // points moved inwards by the edge radius
    Vec2 centre;                           // mean of the inset points
};

RoundedWallPath roundedWallPath(const Vec2 (&corners)[4]);

// Offset from the path (along the inward normal) and height of the wall's side at profile
// parameter v in [0, 1]: a rounded foot, a straight face and a rounded top edge.
void roundedWallSideProfile(float v, float* offset, float* height);

// Appends side, bottom and top of the wall to `out`, building each in `scratch`.
void appendRoundedWall(MeshBuilder& out, MeshBuilder& scratch, const Vec2 (&corners)[4]);

}  // namespace velorin
