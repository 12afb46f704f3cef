#pragma once

// The builder's quad faces as the device receives them: two triangles each. Which diagonal splits a
// quad that is not flat is a driver's choice under GL_QUADS, and the drivers differ; splitting here
// fixes it for all of them. Quad (a, b, c, d) becomes (a, b, d) and (b, c, d), the split Mesa's
// rasteriser makes itself, so the pictures it drew from quads are kept bit for bit.

#include <cstdint>

namespace velorin {

inline constexpr int32_t kQuadIndices = 4;
inline constexpr int32_t kQuadTriangleIndices = 6;

// Index count of `quadIndexCount` quad indices once split (the count is a multiple of 4).
constexpr int32_t triangleIndexCount(int32_t quadIndexCount) {
    return quadIndexCount / kQuadIndices * kQuadTriangleIndices;
}

// Writes triangleIndexCount(quadIndexCount) indices to `out`.
void splitQuadsIntoTriangles(const int32_t* quads, int32_t quadIndexCount, int32_t* out);

}  // namespace velorin
