/*
 * Carries a table row from recipe to device mesh. buildMesh creates the handle, builds the
 * geometry on the CPU, records bounds and chunks, then has uploadMesh interleave the attributes
 * and pass them on with the indices.
 */
#include "geometry/mesh_table.h"
#include "render/render_device.h"

namespace velorin {

// The device half of the mesh table: everything that needs a GL context is in this file.

namespace {

int32_t countBits(int32_t mask) {
    int32_t n = 0;
    // Each pass clears the lowest set bit, so mask 13 (binary 1101) goes 13, 12, 8, 0 and counts
    // 3.
    for (; mask; mask &= mask - 1) ++n;
    return n;
}

}  // namespace

int32_t uploadMesh(RenderDevice& device, MeshHandle mesh, const MeshBuilder& builder, int32_t primitiveMode,
                   int32_t mask, const VertexLayout& layout) {
    InterleavedVertices vertices = builder.interleave(mask, layout);
    device.setMeshData(mesh, static_cast<unsigned>(primitiveMode), layout.rows, countBits(mask), vertices.stride,
                       vertices.byteCount, vertices.data, builder.indices.count * 4, builder.indices.data);
    vertices.release();
    return builder.indices.count;
}

bool buildMesh(RenderDevice& device, MeshRow row) {
    // The row lookups below index their arrays unchecked, so this test comes first.
    if (meshRowIndex(row) < 0 || meshRowIndex(row) >= kMeshCount) return false;
    MeshRecord& record = mutableMeshRecord(row);
    record.mesh = device.createMesh();

    MeshBuilder builder(kRecipeCapacity);
    const Box bounds = buildMeshGeometry(row, builder);
    record.boundsMin = bounds.min;
    record.boundsMax = bounds.max;
    MeshChunk(&chunks)[kMaxChunksPerMesh] = meshChunkStorage(row);
    record.chunkCount = splitIntoChunks(builder, chunks);
    // Set even when chunkCount is 0, so readers must go by the count. The storage is static and
    // outlives the local builder.
    record.chunks = chunks;

    const MeshRecipe& recipe = meshRecipe(row);
    record.indexCount =
        uploadMesh(device, record.mesh, builder, recipe.primitiveMode, recipe.attributeMask, *recipe.layout);
    return true;
}

}  // namespace velorin
