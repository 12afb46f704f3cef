/*
 * Checks the mesh recipe table and the shapes it generates against stated dimensions. Each test
 * builds a row into one shared builder and then reads positions, indices and normals straight from
 * it. Lamps and rails consist of parts appended in a fixed order, so the tests find a part by
 * adding up the vertex counts of those before it; reordering parts or changing their tessellation
 * moves these offsets. The box returned by a build is recorded separately from the vertices
 * finally kept, and one test compares the two.
 */
#include <cmath>

#include "geometry/mesh_table.h"
#include "mesh_test_support.h"

namespace velorin {

namespace {

// The builder is shared by the whole suite, so a test must build its own row before reading and
// may not rely on what an earlier test left.
class MeshTable : public ::testing::Test {
protected:
    // Allocated once per suite because the capacity fits the largest recipe; a fresh builder for
    // each test would repeat that allocation.
    static void SetUpTestSuite() { builder = new MeshBuilder(kRecipeCapacity); }
    static void TearDownTestSuite() {
        delete builder;
        builder = nullptr;
    }
    // Returns the box by value while the mesh stays in the shared builder, where the next call
    // replaces it. Take out anything needed from one mesh before building another.
    static Box build(MeshRow row) { return buildMeshGeometry(row, *builder); }
    static MeshBuilder* builder;
};

MeshBuilder* MeshTable::builder = nullptr;

TEST_F(MeshTable, RowsStandAtTheirOwnPositionAndUseQuadsAndTheirLayouts) {
    for (int i = 0; i < kMeshCount; ++i) {
        const MeshRecipe& r = kMeshRecipes[i];
        EXPECT_EQ(meshRowIndex(r.row), i);
        // Comparing addresses shows that the lookup returns the table entry itself and not a copy.
        EXPECT_EQ(&meshRecipe(r.row), &r);
        // 7 is GL_QUADS, which is why index counts are taken in fours throughout these tests.
        EXPECT_EQ(r.primitiveMode, 7) << i;
        ASSERT_NE(r.name, nullptr) << i;
        if (r.row == MeshRow::FullScreenQuad) {
            // 9 has two bits set, for position and texture coordinate; 15 has four, adding normal
            // and tangent.
            EXPECT_EQ(r.attributeMask, 9);
            EXPECT_EQ(r.layout, &PositionTexCoordLayout);
        } else {
            EXPECT_EQ(r.attributeMask, 15) << i;
            EXPECT_EQ(r.layout, &SurfaceLayout) << i;
        }
    }
}

TEST_F(MeshTable, EveryRowBuildsAndFacesReferToExistingVertices) {
    for (int i = 0; i < kMeshCount; ++i) {
        build(kMeshRecipes[i].row);
        const MeshBuilder& b = *builder;
        EXPECT_EQ(b.indices.count % 4, 0) << i;
        EXPECT_EQ(b.normals.count, b.positions.count) << i;
        EXPECT_EQ(b.tangents.count, b.positions.count) << i;
        EXPECT_EQ(b.texcoords.count, b.positions.count) << i;
        // The flag must be down again when a build returns, including for rows whose recipe
        // deletes faces.
        EXPECT_FALSE(b.facesRemoved) << i;
        int bad = 0;
        // Bad indices are summed and checked once, so a broken mesh gives one failure and not up
        // to hundreds of thousands.
        for (int k = 0; k < b.indices.count; ++k) bad += (b.indices[k] < 0 || b.indices[k] >= b.positions.count);
        EXPECT_EQ(bad, 0) << i;
        // A row without a generator must come out empty, although the shared builder still held
        // the previous row's mesh when the build began.
        if (!kMeshRecipes[i].generator) {
            EXPECT_EQ(b.positions.count, 0) << i;
        }
    }
}

TEST_F(MeshTable, FullScreenQuadHasFourVerticesOfTwentyBytes) {
    build(MeshRow::FullScreenQuad);
    const MeshBuilder& b = *builder;
    ASSERT_EQ(b.positions.count, 4);
    ASSERT_EQ(b.indices.count, 4);
    const Vec3 corners[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int v = 0; v < 4; ++v) {
        // Texture v runs against y: the corner at y = 0 has v = 1 and the one at y = 1 has v = 0.
        expectVecEq(b.positions[v], corners[v]);
        EXPECT_EQ(b.texcoords[v].x, uv[v].x);
        EXPECT_EQ(b.texcoords[v].y, uv[v].y);
    }
    const MeshRecipe& quad = meshRecipe(MeshRow::FullScreenQuad);
    InterleavedVertices data = b.interleave(quad.attributeMask, *quad.layout);
    // Position 12 and texture coordinate 8 bytes make 20, so four vertices take 80.
    EXPECT_EQ(data.stride, 20);
    EXPECT_EQ(data.byteCount, 80);
    // The interleaved block belongs to the caller, who has to release it.
    data.release();

    // The loading screen's own copy fits a builder of four entries.
    MeshBuilder small(4);
    // Four entries are exactly enough, as the quad has four positions and four indices.
    fullScreenQuad(small);
    EXPECT_EQ(small.positions.count, 4);
    EXPECT_EQ(small.texcoords[3].y, 1.0f);
}

TEST_F(MeshTable, BoundsAreTakenBeforeCompaction) {
    // Rows 35 and 36 delete faces; their boxes still cover the vertices compaction then drops.
    for (MeshRow row : {MeshRow::ExitSign, MeshRow::ExitSignEmissive}) {
        const Box recorded = build(row);
        const MeshBuilder& b = *builder;
        // Computed from what the builder still holds after the build, that is, from the vertices
        // that survived compaction.
        const Box kept = b.computeBounds();
        // The recorded box must contain the kept one. Sides may coincide, hence the non-strict
        // comparisons.
        EXPECT_LE(recorded.min.x, kept.min.x);
        EXPECT_LE(recorded.min.y, kept.min.y);
        EXPECT_LE(recorded.min.z, kept.min.z);
        EXPECT_GE(recorded.max.x, kept.max.x);
        EXPECT_GE(recorded.max.y, kept.max.y);
        EXPECT_GE(recorded.max.z, kept.max.z);
        if (row == MeshRow::ExitSignEmissive) {
            // The windows alone are much smaller than the housing the box still spans.
            EXPECT_LT(recorded.min.x, kept.min.x);
        }
    }
}

// ---- street lamps

// Vertex counts of lathed parts: (cols + 1)(rows + 1).
constexpr int kPole = 25 * 11, kCap = 25 * 6, kHead = 37 * 17, kArm = 13 * 25 + 25 * 4, kShade = 49 * 21;

// Parts follow in the order pole, cap, head, bracket: 275 + 150 + 629 + 629 = 1683 vertices. A
// ring has 25 vertices, the last repeating the first at the seam, so the pole's top ring, row 10,
// starts at index 250.
TEST_F(MeshTable, ParkLampPoleCapHeadAndBracket) {
    build(MeshRow::ParkStreetLamp);
    const MeshBuilder& b = *builder;
    ASSERT_EQ(b.positions.count, kPole + kCap + 2 * kHead);
    // Pole: y from -2.4 to 4.8, radius 0.06 at the foot and 0.054 at the top.
    for (int j = 0; j < 25; ++j) {
        EXPECT_FLOAT_EQ(b.positions[j].y, -2.4f);
        EXPECT_NEAR(radiusXZ(b.positions[j]), 0.06f, 1e-6f);
        EXPECT_FLOAT_EQ(b.positions[250 + j].y, 4.8f);
        EXPECT_NEAR(radiusXZ(b.positions[250 + j]), 0.054f, 1e-6f);
    }
    // The cap's bottom ring sits on the pole's top ring.
    for (int j = 0; j < 25; ++j) {
        // Height must match exactly, or a gap or overlap would show between pole and cap; x and z
        // may differ by rounding.
        EXPECT_EQ(b.positions[kPole + j].y, b.positions[250 + j].y);
        expectVecNear(b.positions[kPole + j], b.positions[250 + j], 1e-6f);
    }
    const Box cap = partBounds(b, kPole, kCap);
    EXPECT_NEAR(cap.max.y, 4.8f + 0.12f * 0.06f, 2e-4f);  // overshoot allowed
    // Head: its axis turned to +x, centred 3.5 high, reaching from x = 0.1 to 0.6.
    const Box head = partBounds(b, kPole + kCap, kHead);
    EXPECT_NEAR(head.min.x, 0.1f, 2e-3f);
    EXPECT_NEAR(head.max.x, 0.6f, 2e-3f);
    EXPECT_NEAR(head.min.y, 3.5f - 0.06f, 1e-3f);
    EXPECT_NEAR(head.max.z, 0.15f, 1e-3f);
    // Bracket: around the pole at 3.5 with its +x half stretched towards the head.
    const Box bracket = partBounds(b, kPole + kCap + kHead, kHead);
    EXPECT_NEAR(bracket.min.y, 3.5f - 0.042f, 1e-3f);
    EXPECT_NEAR(bracket.max.y, 3.5f + 0.042f, 1e-3f);
    // Unstretched, the bracket would reach 0.064 to both sides. The +x side goes 0.1 further, to
    // 0.164, and so overlaps the head that starts at x = 0.1.
    EXPECT_NEAR(bracket.min.x, -0.064f, 1e-3f);
    EXPECT_NEAR(bracket.max.x, 0.164f, 1e-3f);
}

TEST_F(MeshTable, ParkLampPanelIsOneLathedPartUnderTheHead) {
    build(MeshRow::ParkStreetLamp);
    // The head's box is taken first because building the panel replaces the lamp in the builder.
    const Box head = partBounds(*builder, kPole + kCap, kHead);
    const Box panel = build(MeshRow::ParkStreetLampEmissive);
    const MeshBuilder& b = *builder;
    EXPECT_EQ(b.positions.count, kHead);
    EXPECT_EQ(b.indices.count / 4, 36 * 16);
    // Prose: x from 0.25 to 0.525; the spline may pass its keys by a little.
    EXPECT_NEAR(panel.min.x, 0.25f, 2e-3f);
    EXPECT_NEAR(panel.max.x, 0.525f, 2e-3f);
    // The panel's lowest point lies 0.018 under the head's, at about 3.44 - 0.018 = 3.422, so it
    // shows below the housing.
    EXPECT_NEAR(head.min.y - panel.min.y, 0.018f, 5e-4f);
}

TEST_F(MeshTable, TallLampCapSitsOnThePoleAtSix) {
    build(MeshRow::TallStreetLamp);
    const MeshBuilder& b = *builder;
    ASSERT_EQ(b.positions.count, kPole + kCap);
    for (int j = 0; j < 25; ++j) {
        EXPECT_EQ(b.positions[j].y, 0.0f);
        EXPECT_NEAR(radiusXZ(b.positions[j]), 0.1f, 1e-6f);
        EXPECT_EQ(b.positions[250 + j].y, 6.0f);
        EXPECT_NEAR(radiusXZ(b.positions[250 + j]), 0.08f, 1e-6f);
        // The cap's first ring repeats the pole's top ring in both height and radius, which closes
        // the joint without shared vertices.
        EXPECT_EQ(b.positions[kPole + j].y, 6.0f);
        EXPECT_NEAR(radiusXZ(b.positions[kPole + j]), 0.08f, 1e-6f);
    }
}

TEST_F(MeshTable, CloverLampArmsReachIntoTheirShades) {
    build(MeshRow::CloverStreetLamp);
    const MeshBuilder& b = *builder;
    // 275 + 150 + 4 * 425 + 4 * 1029 = 6241: pole, cap, then the four arms, then the four shades.
    ASSERT_EQ(b.positions.count, kPole + kCap + 4 * kArm + 4 * kShade);
    EXPECT_EQ(b.positions[250].y, 10.0f);
    EXPECT_EQ(b.positions[kPole].y, 10.0f);
    // Arm k (turned by (2k + 1) pi / 4) ends inside the shade at these centres.
    const Vec3 shadeFor[4] = {{0.5f, 9, -0.5f}, {-0.5f, 9, -0.5f}, {-0.5f, 9, 0.5f}, {0.5f, 9, 0.5f}};
    for (int k = 0; k < 4; ++k) {
        const int first = kPole + kCap + k * kArm;
        // The tip is found as the vertex farthest from the pole's axis, so the test does not
        // depend on where the arm's end lies in its vertex order.
        Vec3 tip = b.positions[first];
        for (int v = first; v < first + kArm; ++v) {
            if (radiusXZ(b.positions[v]) > radiusXZ(tip)) tip = b.positions[v];
        }
        const Vec3 c = shadeFor[k];
        // 0.4 is the shade's radius, and the height limits below are its bottom and top, so
        // together they place the tip inside the shade.
        EXPECT_LT(std::hypot(tip.x - c.x, tip.z - c.z), 0.4f) << k;
        EXPECT_GT(tip.y, 9.0f) << k;
        EXPECT_LT(tip.y, 9.32f) << k;
        // The arm starts at the pole below its top.
        const Vec3 root = b.positions[first];
        EXPECT_LT(radiusXZ(root), 0.1f) << k;
        EXPECT_NEAR(root.y, 9.65f, 0.03f) << k;
    }
    // Shades in order (0.5, 9, 0.5), (-0.5, 9, -0.5), (-0.5, 9, 0.5), (0.5, 9, -0.5).
    const Vec3 shades[4] = {{0.5f, 9, 0.5f}, {-0.5f, 9, -0.5f}, {-0.5f, 9, 0.5f}, {0.5f, 9, -0.5f}};
    // Shades are not stored in arm order: arms 0, 1, 2 and 3 end in shades 3, 1, 2 and 0. Shade 0
    // starts at vertex 275 + 150 + 1700 = 2125.
    for (int s = 0; s < 4; ++s) {
        const Box box = partBounds(b, kPole + kCap + 4 * kArm + s * kShade, kShade);
        EXPECT_NEAR(0.5f * (box.min.x + box.max.x), shades[s].x, 1e-5f);
        EXPECT_NEAR(0.5f * (box.min.z + box.max.z), shades[s].z, 1e-5f);
        EXPECT_FLOAT_EQ(box.min.y, 9.0f);
        EXPECT_NEAR(box.max.y, 9.32f, 1e-3f);  // the spline passes the top key slightly
        EXPECT_NEAR(box.max.x - box.min.x, 0.8f, 2e-3f);
    }
}

TEST_F(MeshTable, CloverLampDiffusersAreFourLathedParts) {
    build(MeshRow::CloverStreetLampEmissive);
    const MeshBuilder& b = *builder;
    EXPECT_EQ(b.positions.count, 4 * 49 * 21);
    EXPECT_EQ(b.indices.count / 4, 4 * 48 * 20);
    const Box first = partBounds(b, 0, kShade);
    EXPECT_NEAR(first.min.y, 9.0f, 1e-5f);
    // The diffuser fills nine tenths of the shade's height of 0.32, so its top lies near 9.288,
    // below the shade's 9.32.
    EXPECT_NEAR(first.max.y, 9.0f + 0.9f * 0.32f, 1e-3f);
    // Centre 0.5 plus radius 0.4, as wide as the shade around it.
    EXPECT_NEAR(first.max.x, 0.9f, 1e-5f);
}

TEST_F(MeshTable, DistantLightIsASphereOfRadiusHalf) {
    build(MeshRow::DistantLight);
    const MeshBuilder& b = *builder;
    EXPECT_EQ(b.positions.count, 25 * 13);
    for (int v = 0; v < b.positions.count; ++v) {
        EXPECT_NEAR(length(b.positions[v]), 0.5f, 2e-5f) << v;
    }
    // Both poles are reached.
    const Box box = b.computeBounds();
    // The distance check would also pass for a band of the sphere; touching 0.5 and -0.5 shows the
    // surface is complete from top to bottom.
    EXPECT_NEAR(box.max.y, 0.5f, 1e-6f);
    EXPECT_NEAR(box.min.y, -0.5f, 1e-6f);
}

TEST_F(MeshTable, LampNormalsAndTangentsAreUnitLength) {
    for (MeshRow row : {MeshRow::ParkStreetLamp, MeshRow::TallStreetLamp, MeshRow::ParkStreetLampEmissive,
                        MeshRow::DistantLight, MeshRow::CloverStreetLamp, MeshRow::CloverStreetLampEmissive}) {
        build(row);
        const MeshBuilder& b = *builder;
        int off = 0;
        for (int v = 0; v < b.positions.count; ++v) {
            const Vec4 t = b.tangents[v];
            off += std::fabs(length(b.normals[v]) - 1.0f) > 1e-4f;
            // The tangent's w is a sign, so it is compared exactly with one, while normal lengths
            // get a tolerance.
            off += std::fabs(t.w) != 1.0f;
        }
        EXPECT_EQ(off, 0) << meshRecipe(row).name;
    }
}

// ---- bridge and road side

TEST_F(MeshTable, HorizontalGuardRailPostsAndRails) {
    build(MeshRow::HorizontalGuardRail);
    const MeshBuilder& b = *builder;
    // 24 sides plus the seam column, times 4 height steps plus one. The two posts come first, then
    // the two rails.
    const int tube = 25 * 5;
    ASSERT_EQ(b.positions.count, 4 * tube);
    const Box left = partBounds(b, 0, tube), right = partBounds(b, tube, tube);
    EXPECT_NEAR(0.5f * (left.min.x + left.max.x), -1.5f, 1e-6f);
    EXPECT_NEAR(0.5f * (right.min.x + right.max.x), 1.5f, 1e-6f);
    EXPECT_EQ(left.min.y, 0.0f);
    EXPECT_FLOAT_EQ(left.max.y, 0.7f);
    const float heights[2] = {0.7f, 0.35f}, radii[2] = {0.0225f, 0.02f};
    for (int r = 0; r < 2; ++r) {
        // Rail r is tube 2 + r: first the upper one, centred at the posts' top height of 0.7, then
        // the thinner one at half that height.
        const Box rail = partBounds(b, (2 + r) * tube, tube);
        EXPECT_NEAR(rail.min.x, -1.5f, 1e-5f);
        EXPECT_NEAR(rail.max.x, 0.75f, 1e-5f);
        EXPECT_NEAR(0.5f * (rail.min.y + rail.max.y), heights[r], 1e-6f);
        EXPECT_NEAR(rail.max.z, radii[r], 1e-6f);
    }
}

TEST_F(MeshTable, InclinedGuardRailFollowsTheRamp) {
    build(MeshRow::InclinedGuardRail);
    const MeshBuilder& b = *builder;
    const int tube = 25 * 5;
    // Fourteen posts and two rails of 125 vertices each make 2000.
    ASSERT_EQ(b.positions.count, 16 * tube);
    // The angle is 10.5 degrees, so the ramp climbs about 0.185 per unit of x and the last post's
    // foot stands at 19.5 * 0.185, about 3.61.
    const float rise = std::tan(0.1832596f);
    for (int j : {0, 13}) {
        // The foot ring (grid row 0) of post j.
        Vec3 sum{};
        // Averages the 24 distinct ring vertices to get the centre. The 25th repeats the first and
        // would pull the mean towards the seam.
        for (int c = 0; c < 24; ++c) sum += b.positions[j * tube + c];
        sum *= 1.0f / 24.0f;
        const float g = j == 0 ? -9.75f : 9.75f;
        expectVecNear(sum, {g, (g + 9.75f) * rise, 0}, 1e-5f);
        EXPECT_FLOAT_EQ(b.positions[j * tube].y, (g + 9.75f) * rise);
    }
    // The upper rail starts at the first post's top and ends above the last one.
    const Box rail = partBounds(b, 14 * tube, tube);
    // The rail's end ring is tilted with it, so it reaches 0.0225 * sin, about 0.004, past the
    // post's axis. In height it adds 0.0225 * cos, about 0.022, giving a top near 4.336.
    EXPECT_NEAR(rail.min.x, -9.75f - 0.0225f * std::sin(0.1832596f), 1e-4f);
    EXPECT_NEAR(rail.max.x, 9.75f + 0.0225f * std::sin(0.1832596f), 1e-4f);
    EXPECT_NEAR(rail.max.y, 0.7f + 19.5f * rise + 0.0225f * std::cos(0.1832596f), 1e-4f);
}

TEST_F(MeshTable, WingWallTopFallsAlongTheSlope) {
    const Box box = build(MeshRow::BridgeWingWall);
    const MeshBuilder& b = *builder;
    ASSERT_EQ(b.positions.count, 24);
    int topAtEnd = 0, topAtStart = 0;
    for (int v = 0; v < 24; ++v) {
        const Vec3 p = b.positions[v];
        // Each box corner is stored once for each of its three faces, so the two top corners at
        // either end appear as 3 * 2 = 6 vertices. The top drops from 3.7 to 0.3 over 20 units.
        if (p.y != 0.0f && p.x == 20.0f) {
            EXPECT_NEAR(p.y, 0.3f, 1e-5f);
            ++topAtEnd;
        }
        if (p.y != 0.0f && p.x == 0.0f) {
            EXPECT_FLOAT_EQ(p.y, 3.7f);
            ++topAtStart;
        }
        EXPECT_GE(p.y, 0.0f);
    }
    EXPECT_EQ(topAtEnd, 6);
    EXPECT_EQ(topAtStart, 6);
    expectVecEq(box.min, {0, 0, -0.25f});
    expectVecEq(box.max, {20, 3.7f, 0.25f});
}

TEST_F(MeshTable, EmbankmentSlopeAndDeckSpans) {
    Box box = build(MeshRow::BridgeEmbankmentSlope);
    expectVecEq(box.min, {0, 0, -7.5f});
    expectVecEq(box.max, {20, 3.7f, 7.5f});
    // From here on the builder holds the deck, and the normals checked below are the deck's.
    box = build(MeshRow::BridgeDeck);
    expectVecEq(box.min, {0, 0, 0});
    expectVecEq(box.max, {18, 0.5f, 2.3f});
    // Flat faces: each of the deck's 24 vertices keeps its face's normal.
    const MeshBuilder& b = *builder;
    for (int v = 0; v < 24; ++v) EXPECT_NEAR(length(b.normals[v]), 1.0f, 1e-6f);
    // The face towards -x comes first, so vertex 0 carries its normal unblended with those of
    // neighbouring faces.
    expectVecEq(b.normals[0], {-1, 0, 0});
}

TEST_F(MeshTable, PillarRodOpensIntoAWall) {
    const Box box = build(MeshRow::BridgePillar);
    const MeshBuilder& b = *builder;
    // A lathed rod of 25 columns by 5 rows, so column 0 of a row is found at row * 25.
    ASSERT_EQ(b.positions.count, 125);
    expectVecNear(box.min, {-0.3f, 0, -36}, 1e-5f);
    expectVecNear(box.max, {0, 3.5f, 0}, 1e-5f);
    // Column 0 of the rod, at (0.02, y, 0), is pushed to x = 0.15 only; after the translation it
    // lies at (0, y, -18).
    for (int row = 0; row <= 4; ++row) {
        const Vec3 p = b.positions[row * 25];
        EXPECT_NEAR(p.x, 0.0f, 1e-6f);
        // The exact value shows that pushing the rod's halves apart left column 0 at z = 0 and
        // that the translation alone moved it.
        EXPECT_EQ(p.z, -18.0f);
    }
}

}  // namespace

}  // namespace velorin
