/*
 * Cuts a large quad mesh into runs of consecutive faces and gives each run a box, found by
 * following the run's own indices to the positions. It keeps no state: the results go into the
 * caller's array.
 */
#include "geometry/mesh_chunks.h"

#include "geometry/mesh_builder.h"

namespace velorin {

namespace {

constexpr int32_t kIndicesPerFace = 4;  // every mesh of the table draws quads

}  // namespace

int32_t splitIntoChunks(const MeshBuilder& builder, MeshChunk (&chunks)[kMaxChunksPerMesh]) {
    const int32_t faces = builder.indices.count / kIndicesPerFace;
    if (faces <= kChunkFaces) return 0;
    int32_t facesPerChunk = kChunkFaces;
    // Rounding up keeps the run count within the array: 300000 faces give (300000 + 63) / 64 =
    // 4688 per run, and 64 * 4688 = 300032 covers them.
    if (faces > facesPerChunk * kMaxChunksPerMesh) facesPerChunk = (faces + kMaxChunksPerMesh - 1) / kMaxChunksPerMesh;

    int32_t count = 0;
    for (int32_t firstFace = 0; firstFace < faces; firstFace += facesPerChunk) {
        const int32_t lastFace = firstFace + facesPerChunk < faces ? firstFace + facesPerChunk : faces;
        MeshChunk& chunk = chunks[count++];
        chunk.firstIndex = firstFace * kIndicesPerFace;
        chunk.indexCount = (lastFace - firstFace) * kIndicesPerFace;
        // Starting from a vertex of the run keeps the origin out of the box.
        const Vec3 first = builder.positions.data[builder.indices.data[chunk.firstIndex]];
        Box box{first, first};
        for (int32_t i = chunk.firstIndex; i < chunk.firstIndex + chunk.indexCount; ++i)
            extend(box, builder.positions.data[builder.indices.data[i]]);
        chunk.boundsMin = box.min;
        chunk.boundsMax = box.max;
    }
    return count;
}

}  // namespace velorin
