#include "geometry/mesh_table.h"

namespace {

MeshRecord gMeshRecords[kMeshCount];

}  // namespace

void fullScreenQuad(MeshBuilder& builder) {
    builder.makeCubeFaces(16);
    for (int32_t v = 0; v < builder.positions.count; ++v) {
        const Vec3 p = builder.positions.data[v];
        builder.texcoords.data[v] = Vec2{p.x, 1.0f - p.y};
    }
}

Box buildMeshGeometry(int32_t index, MeshBuilder& builder) {
    builder.clear();
    builder.facesRemoved = false;
    const MeshRecipe& recipe = kMeshRecipes[index];
    if (recipe.generator) recipe.generator(builder);
    // Taken before compaction, so the box also covers vertices that compaction drops.
    const Box bounds = builder.computeBounds();
    if (builder.facesRemoved) builder.compact();
    return bounds;
}

const MeshRecord& meshRecord(int32_t index) { return gMeshRecords[index]; }

MeshRecord& mutableMeshRecord(int32_t index) { return gMeshRecords[index]; }
