// Pieces of a large mesh: together they are the whole uploaded triangle list in its order, each on
// quad boundaries (six indices a quad), each box holding exactly the vertices its faces use.
#include <gtest/gtest.h>

#include "geometry/mesh_builder.h"
#include "geometry/mesh_chunks.h"
#include "geometry/mesh_table.h"
#include "geometry/quad_triangles.h"

namespace velorin {

namespace {

// A strip of `faces` unit quads along +x, with an unused vertex far away (left behind, as after a
// deletion), so no piece's box may reach it.
void buildStrip(MeshBuilder& builder, int32_t faces) {
    builder.clear();
    for (int32_t i = 0; i <= faces; ++i) {
        builder.addPosition(Vec3{static_cast<float>(i), 0.0f, 0.0f});
        builder.addPosition(Vec3{static_cast<float>(i), 1.0f, 0.5f * static_cast<float>(i % 3)});
    }
    builder.addPosition(Vec3{-1000.0f, -1000.0f, -1000.0f});
    for (int32_t i = 0; i < faces; ++i) builder.addQuad(2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1);
}

struct SplitCase {
    int32_t faces;
    int32_t chunks;
    int32_t facesPerChunk;  // of every piece but the last
};

// clang-format off
const SplitCase kSplitCases[] = {
    {10,                             0, 0},                   // small: drawn whole
    {kChunkFaces,                    0, 0},
    {kChunkFaces + 1,                2, kChunkFaces},
    {5 * kChunkFaces - 3,            5, kChunkFaces},
    {kMaxChunksPerMesh * kChunkFaces, kMaxChunksPerMesh, kChunkFaces},
    {3 * kMaxChunksPerMesh * kChunkFaces + 5, kMaxChunksPerMesh, 3 * kChunkFaces + 1},  // longer pieces
};
// clang-format on

TEST(MeshChunks, PiecesCoverTheFacesInOrderWithTightBoxes) {
    MeshBuilder builder(4 * (3 * kMaxChunksPerMesh * kChunkFaces + 8));
    MeshChunk chunks[kMaxChunksPerMesh];
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.faces);
        buildStrip(builder, c.faces);
        const int32_t count = splitIntoChunks(builder, chunks);
        ASSERT_EQ(count, c.chunks);
        int32_t next = 0;
        for (int32_t k = 0; k < count; ++k) {
            const MeshChunk& chunk = chunks[k];
            EXPECT_EQ(chunk.firstIndex, next) << "piece " << k;
            EXPECT_EQ(chunk.indexCount % kQuadTriangleIndices, 0) << "piece " << k;
            if (k + 1 < count) {
                EXPECT_EQ(chunk.indexCount, kQuadTriangleIndices * c.facesPerChunk) << "piece " << k;
            }
            next += chunk.indexCount;
            // The strip's faces of this piece span x from its first to one past its last face.
            const int32_t firstFace = chunk.firstIndex / kQuadTriangleIndices;
            const int32_t lastFace = firstFace + chunk.indexCount / kQuadTriangleIndices;
            EXPECT_EQ(chunk.boundsMin.x, static_cast<float>(firstFace)) << "piece " << k;
            EXPECT_EQ(chunk.boundsMax.x, static_cast<float>(lastFace)) << "piece " << k;
            EXPECT_EQ(chunk.boundsMin.y, 0.0f);
            EXPECT_EQ(chunk.boundsMax.y, 1.0f);
            EXPECT_EQ(chunk.boundsMin.z, 0.0f);
            EXPECT_EQ(chunk.boundsMax.z, 1.0f);
        }
        if (count > 0) {
            EXPECT_EQ(next, triangleIndexCount(builder.indices.count)) << "the pieces must cover every index";
        }
    }
}

// The table's large meshes are split when they are built, and a piece draws a range of the same
// mesh.
TEST(MeshChunks, LargeRowsOfTheTableArePiecesOfTheirMesh) {
    MeshBuilder builder(kRecipeCapacity);
    for (MeshRow row : {MeshRow::RoadEmbankment, MeshRow::Bench}) {
        buildMeshGeometry(row, builder);
        MeshChunk chunks[kMaxChunksPerMesh];
        const int32_t count = splitIntoChunks(builder, chunks);
        if (builder.faceCount() <= kChunkFaces) {
            EXPECT_EQ(count, 0) << meshRecipe(row).name;
            continue;
        }
        ASSERT_GT(count, 1) << meshRecipe(row).name;
        MeshRecord record{};
        record.mesh = MeshHandle{7};
        record.chunks = chunks;
        record.chunkCount = count;
        const GeometryRef piece = record.chunkGeometry(count - 1);
        EXPECT_EQ(piece.mesh, MeshHandle{7});
        EXPECT_EQ(piece.first, chunks[count - 1].firstIndex);
        EXPECT_EQ(piece.first + piece.count, triangleIndexCount(builder.indices.count));
    }
}

}  // namespace

}  // namespace velorin
