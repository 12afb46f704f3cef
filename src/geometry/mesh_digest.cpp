/*
 * Rebuilds a table mesh on the CPU, reduces it to counts, bounds and two hashes, and formats that
 * as JSON. digestMesh refills the caller's builder through buildMeshGeometry, then hashes the
 * interleaved vertices and the raw index list separately.
 */
#include "geometry/mesh_digest.h"

#include "geometry/mesh_table.h"

#include <cinttypes>
#include <cstdio>

namespace velorin {

uint64_t fnv1a64(const void* bytes, std::size_t count) {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    uint64_t h = 0xCBF29CE484222325ull;
    // The product wraps modulo 2^64, as unsigned arithmetic guarantees; with count 0 the starting
    // value is returned.
    for (std::size_t i = 0; i < count; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

MeshDigest digestMesh(MeshRow row, MeshBuilder& builder) {
    const MeshRecipe& recipe = meshRecipe(row);
    MeshDigest d{};
    d.index = meshRowIndex(row);
    d.name = recipe.name;
    // Has to come before interleave: it replaces the builder's contents and may compact them,
    // which changes the vertices and indices hashed below.
    d.bounds = buildMeshGeometry(row, builder);
    InterleavedVertices vertices = builder.interleave(recipe.attributeMask, *recipe.layout);
    d.vertices = builder.positions.count;
    d.quads = builder.indices.count / 4;
    d.stride = vertices.stride;
    d.vertexHash = fnv1a64(vertices.data, static_cast<std::size_t>(vertices.byteCount));
    d.indexHash = fnv1a64(builder.indices.data, sizeof(int32_t) * static_cast<std::size_t>(builder.indices.count));
    vertices.release();
    return d;
}

int formatMeshDigest(const MeshDigest& d, char* out, int capacity) {
    const int n = std::snprintf(out, static_cast<std::size_t>(capacity),
                                "{\"index\":%d,\"name\":\"%s\",\"vertices\":%d,\"quads\":%d,"
                                "\"min\":[%.9g,%.9g,%.9g],\"max\":[%.9g,%.9g,%.9g],"
                                "\"vertexHash\":\"%016" PRIx64 "\",\"indexHash\":\"%016" PRIx64 "\"}",
                                d.index, d.name, d.vertices, d.quads, static_cast<double>(d.bounds.min.x),
                                static_cast<double>(d.bounds.min.y), static_cast<double>(d.bounds.min.z),
                                static_cast<double>(d.bounds.max.x), static_cast<double>(d.bounds.max.y),
                                static_cast<double>(d.bounds.max.z), d.vertexHash, d.indexHash);
    // snprintf reports the untruncated length: if 150 characters are needed and capacity is 100,
    // 99 is returned. capacity must be at least 1.
    if (n < 0) return 0;
    return n < capacity ? n : capacity - 1;
}

}  // namespace velorin
