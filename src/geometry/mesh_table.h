#pragma once

#include <cstdint>

#include "geometry/mesh_builder.h"
#include "geometry/vertex_layout.h"
#include "math/vec.h"
#include "render/gl_enums.h"

struct RenderDevice;

// Fills an empty builder with one object, finished (normals, texture coordinates, tangents) as the
// object needs. Generators address the builder only through its public operations.
using MeshGenerator = void (*)(MeshBuilder& builder);

// One row of the mesh table. A row whose generator is null builds an empty mesh: it still takes its
// loading step and its index, so later rows keep their numbers.
struct MeshRecipe {
    MeshGenerator generator;
    int32_t primitiveMode;  // a GL primitive; every row draws glenum::kQuads
    int32_t attributeMask;
    const VertexLayout* layout;
    const char* name;       // for tools; nothing at run time looks meshes up by it
};

// What stays of a mesh after loading.
struct MeshRecord {
    int32_t mesh;        // device mesh handle
    int32_t indexCount;
    Vec3 boundsMin;
    Vec3 boundsMax;
};

constexpr int32_t kMeshCount = 37;
// Entries reserved by the builder a recipe's generator fills.
constexpr int32_t kRecipeCapacity = 2097152;

// The table itself lives in mesh_recipes.cpp.
extern const MeshRecipe kMeshRecipes[kMeshCount];

// Generator of row 0 and of the loading screen's own quad: the z = 0 unit face with texture
// coordinates (x, 1 - y). Needs a builder of at least 4 entries.
void fullScreenQuad(MeshBuilder& builder);

// CPU half of a build: runs the recipe's generator on `builder` (cleared first), takes the bounds
// and compacts when faces were deleted. Returns the bounds (taken before compaction). No GL.
Box buildMeshGeometry(int32_t index, MeshBuilder& builder);

// Device half: interleaves `builder` with `mask`/`layout` and hands vertices and indices to
// `mesh`. Returns the index count.
int32_t uploadMesh(RenderDevice& device, int32_t mesh, const MeshBuilder& builder, int32_t primitiveMode,
                   int32_t mask, const VertexLayout& layout);

// Builds and uploads mesh `index` into its record; false, doing nothing, past the last row.
bool buildMesh(RenderDevice& device, int32_t index);
// The record of a built mesh (no range check).
const MeshRecord& meshRecord(int32_t index);
// Write access for the upload step that fills the records.
MeshRecord& mutableMeshRecord(int32_t index);
