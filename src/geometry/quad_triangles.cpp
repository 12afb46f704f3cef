/*
 * Rewrites each quad as two triangles in face order, so face f starts at output index 6f.
 */
#include "geometry/quad_triangles.h"

namespace velorin {

void splitQuadsIntoTriangles(const int32_t* quads, int32_t quadIndexCount, int32_t* out) {
    // An incomplete last quad is dropped, as in triangleIndexCount: 10 indices yield 12.
    for (int32_t q = 0; q + kQuadIndices <= quadIndexCount; q += kQuadIndices) {
        const int32_t* face = quads + q;
        // clang-format off
        const int32_t triangles[kQuadTriangleIndices] = {face[0], face[1], face[3],
                                                         face[1], face[2], face[3]};
        // clang-format on
        for (int32_t k = 0; k < kQuadTriangleIndices; ++k) *out++ = triangles[k];
    }
}

}  // namespace velorin
