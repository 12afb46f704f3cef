/*
 * Cuts a large mesh into runs of consecutive quads, walking the faces once and recording for each
 * run its triangle index range and the box around its vertices.
 */
#include "geometry/mesh_chunks.h"

#include "geometry/mesh_builder.h"
#include "geometry/quad_triangles.h"

namespace velorin {

int32_t splitIntoChunks(const MeshBuilder& builder, MeshChunk (&chunks)[kMaxChunksPerMesh]) {
    const int32_t faces = builder.indices.count / kQuadIndices;
    if (faces <= kChunkFaces) return 0;
    int32_t facesPerChunk = kChunkFaces;
    // Rounding up keeps the run count within the array: 300000 faces give 4688 a run, hence 64
    // runs, the last one shorter.
    if (faces > facesPerChunk * kMaxChunksPerMesh) facesPerChunk = (faces + kMaxChunksPerMesh - 1) / kMaxChunksPerMesh;

    int32_t count = 0;
    for (int32_t firstFace = 0; firstFace < faces; firstFace += facesPerChunk) {
        const int32_t lastFace = firstFace + facesPerChunk < faces ? firstFace + facesPerChunk : faces;
        MeshChunk& chunk = chunks[count++];
        // The ranges address the uploaded triangles; the bounds come from the builder's quads.
        chunk.firstIndex = firstFace * kQuadTriangleIndices;
        chunk.indexCount = (lastFace - firstFace) * kQuadTriangleIndices;
        const int32_t firstQuadIndex = firstFace * kQuadIndices;
        const int32_t endQuadIndex = lastFace * kQuadIndices;
        const Vec3 first = builder.positions.data[builder.indices.data[firstQuadIndex]];
        // Seeding with a vertex of the run keeps the origin out of the box unless the run reaches
        // it.
        Box box{first, first};
        for (int32_t i = firstQuadIndex; i < endQuadIndex; ++i)
            extend(box, builder.positions.data[builder.indices.data[i]]);
        chunk.boundsMin = box.min;
        chunk.boundsMax = box.max;
    }
    return count;
}

}  // namespace velorin
