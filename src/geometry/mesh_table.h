#pragma once

#include <cstdint>

#include "geometry/mesh_builder.h"
#include "geometry/mesh_chunks.h"
#include "geometry/vertex_layout.h"
#include "math/vec.h"
#include "render/gl_enums.h"
#include "render/render_state.h"

namespace velorin {

struct RenderDevice;

constexpr int32_t kMeshCount = 37;

// The rows of the mesh table, in loading order: row i is mesh i of the device and of every record.
enum class MeshRow : int32_t {
    FullScreenQuad = 0,
    ParkStreetLamp = 1,
    HalfPipePlatform = 2,
    HalfPipeFence = 3,
    SkateParkGround = 4,
    SkateParkWall = 5,
    TrapezoidWall = 6,
    RampComplex = 7,
    TrashCan = 8,
    Bench = 9,
    AsphaltGroundPatch = 10,
    LeftDirtGroundPatch = 11,
    RightDirtGroundPatch = 12,
    WhiteStrip = 13,
    SkateParkGuardRail = 14,
    HorizontalGuardRail = 15,
    InclinedGuardRail = 16,
    BridgeWingWall = 17,
    BridgeEmbankmentSlope = 18,
    BridgeDeck = 19,
    BridgePillar = 20,
    TallStreetLamp = 21,
    ParkStreetLampEmissive = 22,
    DistantLight = 23,
    ConcreteBlock = 24,
    Grass = 25,
    Fence = 26,
    RoadEmbankment = 27,
    PedestrianFigure = 28,
    DirtPatch = 29,
    CatenaryMast = 30,
    Floor = 31,
    CloverStreetLamp = 32,
    CloverStreetLampEmissive = 33,
    StreetSpeaker = 34,
    ExitSign = 35,
    ExitSignEmissive = 36,
};

constexpr int32_t meshRowIndex(MeshRow row) { return static_cast<int32_t>(row); }

// Fills an empty builder with one object, finished (normals, texture coordinates, tangents) as the
// object needs. Generators address the builder only through its public operations.
using MeshGenerator = void (*)(MeshBuilder& builder);

// One row of the mesh table. A row whose generator is null builds an empty mesh: it still takes its
// loading step and its index, so later rows keep their numbers.
struct MeshRecipe {
    MeshRow row;  // the row's own position, so the table and the enumeration cannot drift apart
    MeshGenerator generator;
    int32_t primitiveMode;  // the builder's faces: every row builds glenum::kQuads (uploaded as triangles)
    int32_t attributeMask;
    const VertexLayout* layout;
    const char* name;  // for tools; nothing at run time looks meshes up by it
};

// What stays of a mesh after loading.
struct MeshRecord {
    MeshHandle mesh;
    int32_t indexCount;
    Vec3 boundsMin;
    Vec3 boundsMax;
    // A large mesh's pieces (mesh_chunks.h), in the table's own storage; none for a small mesh.
    const MeshChunk* chunks = nullptr;
    int32_t chunkCount = 0;

    // The whole mesh as a draw's geometry.
    GeometryRef geometry() const { return GeometryRef{mesh, indexCount}; }
    // Piece k of it.
    GeometryRef chunkGeometry(int32_t k) const { return GeometryRef{mesh, chunks[k].indexCount, chunks[k].firstIndex}; }
};

// Entries reserved by the builder a recipe's generator fills.
constexpr int32_t kRecipeCapacity = 2097152;

// The table itself lives in mesh_recipes.cpp.
extern const MeshRecipe kMeshRecipes[kMeshCount];

// Generator of the full-screen quad row and of the loading screen's own quad: the z = 0 unit face with texture
// coordinates (x, 1 - y). Needs a builder of at least 4 entries.
void fullScreenQuad(MeshBuilder& builder);

// CPU half of a build: runs the recipe's generator on `builder` (cleared first), takes the bounds
// and compacts when faces were deleted. Returns the bounds (taken before compaction). No GL.
Box buildMeshGeometry(MeshRow row, MeshBuilder& builder);

// Device half: interleaves `builder` with `mask`/`layout` and hands vertices and indices to
// `mesh`. Quad faces (primitiveMode glenum::kQuads) reach the device as two triangles each
// (geometry/quad_triangles.h). Returns the index count the device draws.
int32_t uploadMesh(RenderDevice& device, MeshHandle mesh, const MeshBuilder& builder, int32_t primitiveMode,
                   int32_t mask, const VertexLayout& layout);

// Builds and uploads the row's mesh into its record; false, doing nothing, past the last row.
bool buildMesh(RenderDevice& device, MeshRow row);
// The recipe and the record of a row (no range check).
const MeshRecipe& meshRecipe(MeshRow row);
const MeshRecord& meshRecord(MeshRow row);
// Write access for the upload step that fills the records, and the storage of a row's pieces.
MeshRecord& mutableMeshRecord(MeshRow row);
MeshChunk (&meshChunkStorage(MeshRow row))[kMaxChunksPerMesh];
// The quad every image-space pass draws; valid once the first mesh step has built it.
GeometryRef fullScreenQuadGeometry();

}  // namespace velorin
