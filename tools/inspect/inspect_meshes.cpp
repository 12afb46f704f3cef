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
    char line[512];
    for (int32_t i = 0; i < kMeshCount; ++i) {
        formatMeshDigest(digestMesh(kMeshRecipes[i].row, builder), line, sizeof line);
        std::printf("%s\n", line);
    }
    return 0;
}
