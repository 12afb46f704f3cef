/*
 * Gives the geometry tests shared comparisons for vectors and quad faces, and measures for one
 * part of a combined mesh.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "geometry/mesh_builder.h"
#include "math/vec.h"

namespace velorin {

// Small helpers shared by the geometry tests.

inline void expectVecNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void expectVecEq(Vec3 actual, Vec3 expected) {
    // EXPECT_FLOAT_EQ allows four units in the last place, so it suits values expected to be exact
    // up to rounding.
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// Minimum and maximum of positions [first, first + count).
inline Box partBounds(const MeshBuilder& b, int32_t first, int32_t count) {
    // Starting from the first vertex, not from zero, keeps the origin out of the box. The range
    // must therefore hold at least one vertex.
    Box box{b.positions[first], b.positions[first]};
    for (int32_t v = first; v < first + count; ++v) extend(box, b.positions[v]);
    return box;
}

inline float radiusXZ(Vec3 p) { return std::sqrt(p.x * p.x + p.z * p.z); }

// The index list entries of face f.
inline void expectFace(const MeshBuilder& b, int32_t f, int32_t a, int32_t c1, int32_t c2, int32_t c3) {
    EXPECT_EQ(b.indices[4 * f + 0], a) << "face " << f;
    EXPECT_EQ(b.indices[4 * f + 1], c1) << "face " << f;
    EXPECT_EQ(b.indices[4 * f + 2], c2) << "face " << f;
    EXPECT_EQ(b.indices[4 * f + 3], c3) << "face " << f;
}

}  // namespace velorin
