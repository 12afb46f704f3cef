#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "generated_mesh.h"
#include "geometry/generators/generators.h"
#include "geometry/mesh_digest.h"
#include "geometry/mesh_table.h"

namespace velorin {

// Every row filled by the skate-park, ground, railway and street generators: the row runs the right
// generator, the mesh has the vertex and face counts its construction implies, and the finish was
// applied (unit normals, tangents with handedness, box-projected texture coordinates at the row's
// scale).

namespace {

struct RowCase {
    MeshRow row;
    MeshGenerator generator;
    int32_t vertices;  // -1: checked by the row's own tests (compacted meshes)
    int32_t faces;
    float uvScale;
};

// Tube and drum parts are 25 x 5 grids (125 vertices, 96 faces), boxes 24 vertices and 6 faces.
const RowCase kRows[] = {
    {MeshRow::HalfPipePlatform, generateHalfPipePlatform, 24 + 49 * 49, 6 + 48 * 48, 1.0f},
    {MeshRow::HalfPipeFence, generateHalfPipeFence, 6 * 125, 6 * 96, 1.0f},
    {MeshRow::SkateParkGround, generateSkateParkGround, 9 * 8, 9 * 6, 0.2f},
    {MeshRow::SkateParkWall, generateSkateParkWall, 29 * 8 + 2 * 29 * 2, 28 * 7 + 2 * 28, 1.0f},
    {MeshRow::TrapezoidWall, generateTrapezoidWall, 5 * (29 * 8 + 2 * 29 * 2), 5 * (28 * 7 + 2 * 28), 0.5f},
    {MeshRow::RampComplex, generateRampComplex, 2 * 24 + 33 * 17, 2 * 6 + 32 * 16, 1.0f},
    {MeshRow::TrashCan, generateTrashCan, 2 * 125 + 25 * 7 + 125, 2 * 96 + 24 * 6 + 96, 1.0f},
    {MeshRow::Bench, generateBench, 2 * 25 * 7 + 2 * 24, 2 * 24 * 6 + 2 * 6, 0.5f},
    {MeshRow::AsphaltGroundPatch, generateAsphaltGroundPatch, (31 + 31) * (301 + 31), (31 + 30) * (301 + 30), 0.5f},
    {MeshRow::LeftDirtGroundPatch, generateLeftDirtGroundPatch, (68 + 31) * (301 + 31), (68 + 30) * (301 + 30), 0.5f},
    {MeshRow::RightDirtGroundPatch, generateRightDirtGroundPatch, (36 + 31) * (301 + 31), (36 + 30) * (301 + 30), 0.5f},
    {MeshRow::WhiteStrip, generateWhiteStrip, 2 * 65, 64, 1.0f},
    {MeshRow::SkateParkGuardRail, generateSkateParkGuardRail, 2 * 125, 2 * 96, 1.0f},
    {MeshRow::ConcreteBlock, generateConcreteBlock, 37 * 17, 36 * 16, 1.0f},
    {MeshRow::Grass, generateGrass, 65 * 1025, 64 * 1024, 1.0f},
    {MeshRow::Fence, generateFence, 120 * 8, 120 * 6, 1.0f},
    {MeshRow::RoadEmbankment, generateRoadEmbankment, 151601, 150000, 1.0f},
    {MeshRow::PedestrianFigure, generatePedestrianFigure, 298, 24 + 96 + 3 * 56, 1.0f},
    {MeshRow::DirtPatch, generateDirtPatch, 132 * 532, 131 * 531, 0.5f},
    {MeshRow::CatenaryMast, generateCatenaryMast, 24 + 4 * 25 * 7, 6 + 4 * 24 * 6, 1.0f},
    {MeshRow::Floor, generateFloor, 101 * 101, 100 * 100, 0.333f},
    {MeshRow::StreetSpeaker, generateStreetSpeaker, 13 * 6 + 2 * 13 * 11 + 2 * 17 * 8 + 13 * 6 + 49 * 101,
     12 * 5 + 2 * 12 * 10 + 2 * 16 * 7 + 12 * 5 + 48 * 100, 1.0f},
    {MeshRow::ExitSign, generateExitSign, -1, -1, 2.0f},
    {MeshRow::ExitSignEmissive, generateExitSignEmissive, -1, -1, 2.0f},
};

// The box projection of a vertex (dominant normal axis, ties to x before y before z).
Vec2 boxProjection(Vec3 p, Vec3 n) {
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ax >= ay && ax >= az) return n.x > 0.0f ? Vec2{-p.z, p.y} : Vec2{p.z, p.y};
    if (ay >= az) return n.y > 0.0f ? Vec2{p.x, -p.z} : Vec2{p.x, p.z};
    return n.z > 0.0f ? Vec2{p.x, p.y} : Vec2{-p.x, p.y};
}

class GeneratorRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(GeneratorRow, RunsItsGeneratorWithTheExpectedCounts) {
    const RowCase& row = GetParam();
    EXPECT_EQ(meshRecipe(row.row).generator, row.generator);
    EXPECT_EQ(meshRecipe(row.row).attributeMask, 15);
    const GeneratedMesh mesh(row.row);
    if (row.vertices >= 0) {
        EXPECT_EQ(mesh.vertices(), row.vertices);
        EXPECT_EQ(mesh.faces(), row.faces);
    }
    EXPECT_GT(mesh.faces(), 0);
    const MeshBuilder& b = *mesh.builder;
    EXPECT_EQ(b.normals.count, b.positions.count);
    EXPECT_EQ(b.tangents.count, b.positions.count);
    EXPECT_EQ(b.texcoords.count, b.positions.count);
    for (int32_t i = 0; i < b.indices.count; ++i) {
        ASSERT_GE(b.indices.data[i], 0);
        ASSERT_LT(b.indices.data[i], b.positions.count);
    }
}

TEST_P(GeneratorRow, IsFinishedWithNormalsTangentsAndBoxProjection) {
    const RowCase& row = GetParam();
    const GeneratedMesh mesh(row.row);
    const MeshBuilder& b = *mesh.builder;
    // The exit sign remaps its projected coordinates to its picture.
    const bool sign = row.row == MeshRow::ExitSign || row.row == MeshRow::ExitSignEmissive;
    // A vertex whose faces all have zero area (the wedge's collapsed end) keeps a zero normal.
    std::vector<bool> onSurface(b.positions.count, false);
    for (int32_t f = 0; f < b.indices.count; f += 4) {
        Vec3 area;
        for (int32_t k = 0; k < 4; ++k) {
            area += cross(b.positions.data[b.indices.data[f + k]], b.positions.data[b.indices.data[f + (k + 1) % 4]]);
        }
        if (isZero(area)) continue;
        for (int32_t k = 0; k < 4; ++k) onSurface[b.indices.data[f + k]] = true;
    }
    int32_t failures = 0;
    for (int32_t v = 0; v < b.positions.count && failures < 5; ++v) {
        const Vec3 p = b.positions.data[v];
        const Vec3 n = b.normals.data[v];
        const Vec4 t = b.tangents.data[v];
        const bool ok = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        EXPECT_TRUE(ok) << "vertex " << v;
        const float expectedLength = onSurface[v] ? 1.0f : 0.0f;
        EXPECT_NEAR(length(n), expectedLength, 1e-4f) << "vertex " << v;
        EXPECT_TRUE(t.w == 1.0f || t.w == -1.0f) << "vertex " << v;
        Vec2 uv = boxProjection(p, n) * row.uvScale;
        if (sign) uv = Vec2{uv.x * 0.6f - 0.25f, uv.y * 1.3f + 0.5f};
        const Vec2 got = b.texcoords.data[v];
        const bool uvOk = std::fabs(got.x - uv.x) <= 1e-5f * (1.0f + std::fabs(uv.x)) &&
                          std::fabs(got.y - uv.y) <= 1e-5f * (1.0f + std::fabs(uv.y));
        EXPECT_TRUE(uvOk) << "vertex " << v << " uv " << got.x << "," << got.y << " expected " << uv.x << "," << uv.y;
        if (!ok || !uvOk || std::fabs(length(n) - expectedLength) > 1e-4f) ++failures;
    }
}

TEST(GeneratorRows, SameBytesInAFreshBuilderAndInOneFullOfEarlierMeshes) {
    // Builders are never cleared between recipes: a generator that read an attribute it had not
    // written would make the uploaded bytes depend on what was built before.
    MeshBuilder reused(kRecipeCapacity);
    digestMesh(MeshRow::RoadEmbankment, reused);  // the largest mesh leaves the most behind
    for (const RowCase& row : kRows) {
        MeshBuilder fresh(kRecipeCapacity);
        const MeshDigest clean = digestMesh(row.row, fresh);
        const MeshDigest dirty = digestMesh(row.row, reused);
        EXPECT_EQ(clean.vertexHash, dirty.vertexHash) << clean.name;
        EXPECT_EQ(clean.indexHash, dirty.indexHash) << clean.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Generators, GeneratorRow, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<RowCase>& param) {
                             return std::string(meshRecipe(param.param.row).name);
                         });

}  // namespace

}  // namespace velorin
