/*
 * Holds the records and chunk storage in static arrays addressed by row index, and runs the CPU
 * build of a row: clear, generate, measure, then compact if faces were deleted.
 */
#include "geometry/mesh_table.h"

namespace velorin {

namespace {

MeshRecord gMeshRecords[kMeshCount];
MeshChunk gMeshChunks[kMeshCount][kMaxChunksPerMesh];

}  // namespace

void fullScreenQuad(MeshBuilder& builder) {
    // 16 is bit 4, the z = 0 face; its four texcoord slots are counted but still unwritten, so the
    // loop fills them.
    builder.makeCubeFaces(16);
    for (int32_t v = 0; v < builder.positions.count; ++v) {
        const Vec3 p = builder.positions.data[v];
        builder.texcoords.data[v] = Vec2{p.x, 1.0f - p.y};
    }
}

Box buildMeshGeometry(MeshRow row, MeshBuilder& builder) {
    builder.clear();
    // clear() keeps this flag, so a builder reused after a mesh with deleted faces would carry it
    // into this one.
    builder.facesRemoved = false;
    const MeshRecipe& recipe = meshRecipe(row);
    if (recipe.generator) recipe.generator(builder);
    // Taken before compaction, so the box also covers vertices that compaction drops.
    const Box bounds = builder.computeBounds();
    if (builder.facesRemoved) builder.compact();
    return bounds;
}

const MeshRecipe& meshRecipe(MeshRow row) { return kMeshRecipes[meshRowIndex(row)]; }

const MeshRecord& meshRecord(MeshRow row) { return gMeshRecords[meshRowIndex(row)]; }

MeshRecord& mutableMeshRecord(MeshRow row) { return gMeshRecords[meshRowIndex(row)]; }

MeshChunk (&meshChunkStorage(MeshRow row))[kMaxChunksPerMesh] { return gMeshChunks[meshRowIndex(row)]; }

GeometryRef fullScreenQuadGeometry() { return meshRecord(MeshRow::FullScreenQuad).geometry(); }

}  // namespace velorin
