/*
 * Turns a table row into a drawable device mesh and its record. buildMesh generates the geometry
 * on the CPU, notes bounds and pieces, then passes the builder to uploadMesh, which interleaves
 * the vertices, splits quads into triangles and sends both. The row's recipe supplies mask, layout
 * and face mode.
 */
#include "geometry/mesh_table.h"
#include "geometry/quad_triangles.h"
#include "platform/runtime.h"
#include "render/render_device.h"

namespace velorin {

// The device half of the mesh table: everything that needs a GL context is in this file.

namespace {

// Each step clears the lowest set bit, so mask 9 counts 2 attributes and 15 counts 4.
int32_t countBits(int32_t mask) {
    int32_t n = 0;
    for (; mask; mask &= mask - 1) ++n;
    return n;
}

}  // namespace

int32_t uploadMesh(RenderDevice& device, MeshHandle mesh, const MeshBuilder& builder, int32_t primitiveMode,
                   int32_t mask, const VertexLayout& layout) {
    InterleavedVertices vertices = builder.interleave(mask, layout);
    const int32_t* indices = builder.indices.data;
    int32_t indexCount = builder.indices.count;
    int32_t* triangles = nullptr;
    unsigned deviceMode = static_cast<unsigned>(primitiveMode);
    if (deviceMode == glenum::kQuads) {
        // The device never draws quads: every driver would split them its own way.
        indexCount = triangleIndexCount(builder.indices.count);
        triangles = static_cast<int32_t*>(memAlloc(static_cast<std::size_t>(indexCount) * sizeof(int32_t)));
        splitQuadsIntoTriangles(builder.indices.data, builder.indices.count, triangles);
        indices = triangles;
        deviceMode = glenum::kTriangles;
    }
    // The index size is passed in bytes. Both temporary buffers are released right after, while
    // the layout's rows must outlive the mesh.
    device.setMeshData(mesh, deviceMode, layout.rows, countBits(mask), vertices.stride, vertices.byteCount,
                       vertices.data, indexCount * 4, indices);
    if (triangles) memFree(triangles);
    vertices.release();
    return indexCount;
}

bool buildMesh(RenderDevice& device, MeshRow row) {
    // Checked first because the record and recipe lookups do no range check.
    if (meshRowIndex(row) < 0 || meshRowIndex(row) >= kMeshCount) return false;
    MeshRecord& record = mutableMeshRecord(row);
    record.mesh = device.createMesh();

    MeshBuilder builder(kRecipeCapacity);
    const Box bounds = buildMeshGeometry(row, builder);
    record.boundsMin = bounds.min;
    record.boundsMax = bounds.max;
    MeshChunk(&chunks)[kMaxChunksPerMesh] = meshChunkStorage(row);
    // Relies on the final face order, which the upload keeps. With a count of 0 the pointer is
    // still set, so test the count.
    record.chunkCount = splitIntoChunks(builder, chunks);
    record.chunks = chunks;

    const MeshRecipe& recipe = meshRecipe(row);
    record.indexCount =
        uploadMesh(device, record.mesh, builder, recipe.primitiveMode, recipe.attributeMask, *recipe.layout);
    return true;
}

}  // namespace velorin
