#include <cinttypes>
#include <cstdio>

#include "geometry/mesh_digest.h"
#include "geometry/mesh_table.h"

// `velorin-inspect meshes`: builds the whole mesh table on the CPU and prints one JSON object per
// mesh, in index order, so that a change to the geometry shows up as a diff.

int inspectMeshes(int argc, char** /*argv*/) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: velorin-inspect meshes\n");
        return 2;
    }
    MeshBuilder builder(kRecipeCapacity);
    for (int32_t i = 0; i < kMeshCount; ++i) {
        const MeshDigest d = digestMesh(i, builder);
        std::printf(
            "{\"index\":%d,\"name\":\"%s\",\"vertices\":%d,\"quads\":%d,"
            "\"min\":[%.9g,%.9g,%.9g],\"max\":[%.9g,%.9g,%.9g],"
            "\"vertexHash\":\"%016" PRIx64 "\",\"indexHash\":\"%016" PRIx64 "\"}\n",
            d.index, d.name, d.vertices, d.quads, d.bounds.min.x, d.bounds.min.y, d.bounds.min.z,
            d.bounds.max.x, d.bounds.max.y, d.bounds.max.z, d.vertexHash, d.indexHash);
    }
    return 0;
}
