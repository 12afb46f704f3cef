/*
 * Checks MeshBuilder on meshes small enough to work out by hand: a few quads, with expected
 * normals, tangents, boxes, vertex orders and packed floats written as literals or simple
 * formulas. Two helpers feed the tests: one appends explicit positions, the other writes numbered
 * attributes so that moved vertices can be traced. The call order matters throughout: positions
 * come first, then the matching attribute counts, then any hand-written attributes, then the
 * computation under test. Normals are computed before tangents because the tangents are made
 * perpendicular to them.
 */
#include <cstring>

#include "geometry/mesh_builder.h"
#include "mesh_test_support.h"

namespace velorin {

namespace {

// Builds quads from explicit positions; normals/tangents/texcoords counts follow the positions.
void addVertices(MeshBuilder& b, std::initializer_list<Vec3> points) {
    for (Vec3 p : points) b.addPosition(p);
    // The other counts are taken from the position count, so this has to follow the last
    // addPosition. Tests then overwrite texcoords or normals by vertex number.
    b.matchAttributeCounts();
}

// The flag outlives clear(); it is compact() that lowers it, as the compaction helper below
// checks.
TEST(MeshBuilder, CreateStartsEmptyAndClearKeepsFacesRemoved) {
    MeshBuilder b(16);
    EXPECT_EQ(b.capacity, 16);
    EXPECT_EQ(b.indices.count, 0);
    EXPECT_EQ(b.positions.count, 0);
    EXPECT_EQ(b.extra.count, 0);
    EXPECT_EQ(b.extra.data, nullptr);
    EXPECT_FALSE(b.facesRemoved);

    addVertices(b, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    b.addQuad(0, 1, 2, 3);
    b.facesRemoved = true;
    b.clear();
    EXPECT_EQ(b.indices.count, 0);
    EXPECT_EQ(b.positions.count, 0);
    EXPECT_EQ(b.normals.count, 0);
    EXPECT_EQ(b.tangents.count, 0);
    EXPECT_EQ(b.texcoords.count, 0);
    EXPECT_TRUE(b.facesRemoved);
}

// Corner order decides the sign: the edges 0-1 and 1-2 give (1,0,0) x (0,1,0) = (0,0,1). Listing
// the corners the other way round would give -z.
TEST(MeshBuilderNormals, SingleQuadFacesPlusZ) {
    MeshBuilder b(8);
    addVertices(b, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    b.addQuad(0, 1, 2, 3);
    b.computeNormals();
    for (int v = 0; v < 4; ++v) expectVecEq(b.normals[v], {0, 0, 1});
}

TEST(MeshBuilderNormals, SharedEdgeIsAreaWeightedAndUnsharedKeepFaceNormal) {
    // Quad A (area 1) faces +z; quad B (area 2) faces -x; they share the edge v0-v3.
    MeshBuilder b(16);
    addVertices(b, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, -2}, {0, 1, -2}});
    b.addQuad(0, 1, 2, 3);
    b.addQuad(0, 3, 5, 4);
    b.computeNormals();
    // The faces add (0,0,1) and (-2,0,0), each as long as its area, so the shared vertices sum to
    // (-2,0,1), of length sqrt(5). Equal weights would have given (-1,0,1) / sqrt(2) instead.
    const float s = 1.0f / std::sqrt(5.0f);
    expectVecNear(b.normals[0], {-2 * s, 0, s}, 1e-6f);
    expectVecNear(b.normals[3], {-2 * s, 0, s}, 1e-6f);
    expectVecEq(b.normals[1], {0, 0, 1});
    expectVecEq(b.normals[2], {0, 0, 1});
    expectVecEq(b.normals[4], {-1, 0, 0});
    expectVecEq(b.normals[5], {-1, 0, 0});
}

// The summed normal has zero length here. Dividing by that length would give NaN, so the zero
// vector has to come through unchanged.
TEST(MeshBuilderNormals, VertexOfNoFaceAndDegenerateFaceStayZero) {
    MeshBuilder b(16);
    // A collapsed face (all corners equal) and a vertex no face uses.
    addVertices(b, {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {5, 5, 5}});
    b.addQuad(0, 1, 2, 3);
    b.normals[4] = Vec3{7, 7, 7};  // stale content is overwritten too
    b.computeNormals();
    for (int v = 0; v < 5; ++v) expectVecEq(b.normals[v], {0, 0, 0});
}

// One uv per corner in vertex order, and the tangent that all four corners must get: its direction
// in xyz, its handedness in w.
struct TangentCase {
    const char* what;
    Vec2 uv[4];
    Vec4 expected;
};

// The normal is +z in every case, and w is the side of cross(normal, tangent) on which v grows.
// With u along y, the tangent is (0,1,0) and the cross product (-1,0,0), but v grows along +x, so
// w is -1. Equal uvs give no direction: xyz stays zero while w is still 1.
TEST(MeshBuilderTangents, FollowTextureDirectionAndHandedness) {
    const TangentCase cases[] = {
        {"uv = xy", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, 0, 0, 1}},
        {"mirrored u", {{0, 0}, {-1, 0}, {-1, 1}, {0, 1}}, {-1, 0, 0, -1}},
        {"u along y", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 1, 0, -1}},
        {"all uv equal", {{0.3f, 0.3f}, {0.3f, 0.3f}, {0.3f, 0.3f}, {0.3f, 0.3f}}, {0, 0, 0, 1}},
    };
    for (const TangentCase& c : cases) {
        SCOPED_TRACE(c.what);
        MeshBuilder b(8);
        addVertices(b, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        b.addQuad(0, 1, 2, 3);
        for (int v = 0; v < 4; ++v) b.texcoords[v] = c.uv[v];
        b.computeNormals().computeTangents();
        for (int v = 0; v < 4; ++v) {
            EXPECT_NEAR(b.tangents[v].x, c.expected.x, 1e-6f);
            EXPECT_NEAR(b.tangents[v].y, c.expected.y, 1e-6f);
            EXPECT_NEAR(b.tangents[v].z, c.expected.z, 1e-6f);
            EXPECT_EQ(b.tangents[v].w, c.expected.w);
        }
    }
}

TEST(MeshBuilderTangents, AreOrthogonalisedAgainstTheNormal) {
    // A face whose texture u-direction is tilted out of the face plane relative to a bent normal.
    MeshBuilder b(8);
    addVertices(b, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    b.addQuad(0, 1, 2, 3);
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int v = 0; v < 4; ++v) b.texcoords[v] = uv[v];
    b.computeNormals();
    const float s = 1.0f / std::sqrt(2.0f);
    // Must come after computeNormals(), which would overwrite it. The u direction (1,0,0) minus
    // its part along (s,0,s) leaves (0.5,0,-0.5), which normalises to (s,0,-s).
    b.normals[0] = Vec3{s, 0, s};  // tilted normal: the tangent must lose its normal component
    b.computeTangents();
    const Vec4 t = b.tangents[0];
    EXPECT_NEAR(t.x * s + t.z * s, 0.0f, 1e-6f);
    EXPECT_NEAR(std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z), 1.0f, 1e-6f);
    EXPECT_NEAR(t.x, s, 1e-6f);
    EXPECT_NEAR(t.z, -s, 1e-6f);
}

// The box is taken over positions, not over indices: the quad alone would end at (1,1,0), and the
// loose fifth vertex stretches it to (-3,0,0) .. (1,9,4).
TEST(MeshBuilderBounds, IncludeVerticesOfNoFace) {
    MeshBuilder b(8);
    addVertices(b, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-3, 9, 4}});
    b.addQuad(0, 1, 2, 3);
    const Box box = b.computeBounds();
    expectVecEq(box.min, {-3, 0, 0});
    expectVecEq(box.max, {1, 9, 4});
}

TEST(MeshBuilderBounds, EmptyBuilderGivesZeroBox) {
    MeshBuilder b(8);
    const Box box = b.computeBounds();
    expectVecEq(box.min, {0, 0, 0});
    expectVecEq(box.max, {0, 0, 0});
}

// `count` vertices whose four attributes carry their own number, to see where each one moved.
void fillTaggedVertices(MeshBuilder& b, int32_t count) {
    // Sets the count directly instead of appending, so it must stay within the capacity given to
    // the builder.
    b.positions.count = count;
    b.matchAttributeCounts();
    for (int32_t v = 0; v < count; ++v) {
        const float tag = static_cast<float>(v);
        // Each attribute holds the tag in a different component, so one that is left behind or
        // mixed up with another shows in the checks.
        b.positions[v] = Vec3{tag, 0, 0};
        b.normals[v] = Vec3{0, tag, 0};
        b.tangents[v] = Vec4{0, 0, tag, 1};
        b.texcoords[v] = Vec2{tag, -tag};
    }
}

// Compacts and checks which old vertex landed in each slot, attribute by attribute.
void expectCompactedTags(MeshBuilder& b, std::initializer_list<float> tags) {
    b.compact();
    // A failure here leaves only this helper, before the loop reads past the count; the calling
    // test still goes on to its face checks.
    ASSERT_EQ(b.positions.count, static_cast<int32_t>(tags.size()));
    EXPECT_EQ(b.normals.count, b.positions.count);
    EXPECT_EQ(b.tangents.count, b.positions.count);
    EXPECT_EQ(b.texcoords.count, b.positions.count);
    EXPECT_FALSE(b.facesRemoved);
    int32_t v = 0;
    for (float tag : tags) {
        EXPECT_EQ(b.positions[v].x, tag) << v;
        EXPECT_EQ(b.normals[v].y, tag) << v;
        EXPECT_EQ(b.tangents[v].z, tag) << v;
        EXPECT_EQ(b.texcoords[v].y, -tag) << v;
        ++v;
    }
}

TEST(MeshBuilderCompact, DropsTrailingUnusedVerticesWithoutTouchingIndices) {
    MeshBuilder b(16);
    fillTaggedVertices(b, 7);
    b.addQuad(0, 1, 2, 3);
    // Raised so that the helper's check sees the flag go down. The next two tests leave it unset
    // and expect compaction all the same.
    b.facesRemoved = true;
    expectCompactedTags(b, {0, 1, 2, 3});
    expectFace(b, 0, 0, 1, 2, 3);
}

TEST(MeshBuilderCompact, FillsAHoleWithTheLastVertexInUseAndRenumbers) {
    // Vertex 1 is unused in the middle, 6 and 7 unused at the end; 5 is the last one in use.
    MeshBuilder b(16);
    fillTaggedVertices(b, 8);
    b.addQuad(0, 2, 3, 4);
    b.addQuad(4, 3, 5, 0);
    expectCompactedTags(b, {0, 5, 2, 3, 4});
    // Only the moved vertex is renumbered: 5 became 1, so the second face turns from (4,3,5,0)
    // into (4,3,1,0), and the first stays as it was.
    expectFace(b, 0, 0, 2, 3, 4);
    expectFace(b, 1, 4, 3, 1, 0);
}

TEST(MeshBuilderCompact, SeveralHolesEachTakeTheHighestRemainingVertex) {
    // Used: 0, 3, 5, 6, 8, 9. Holes 1, 2, 4, 7 are filled from the top: 9 -> 1, 8 -> 2, 6 -> 4.
    MeshBuilder b(16);
    fillTaggedVertices(b, 10);
    b.addQuad(0, 3, 5, 6);
    b.addQuad(6, 8, 9, 0);
    // Once 6 has moved to slot 4, vertex 5 is the highest in use, so hole 7 lies past the end and
    // is cut off rather than filled. Six vertices remain.
    expectCompactedTags(b, {0, 9, 8, 3, 6, 5});
    expectFace(b, 0, 0, 3, 5, 4);
    expectFace(b, 1, 4, 2, 1, 0);
}

TEST(MeshBuilderInterleave, SurfaceLayoutPacksAllFourAttributesInSlotOrder) {
    MeshBuilder b(8);
    b.positions.count = 2;
    b.matchAttributeCounts();
    for (int v = 0; v < 2; ++v) {
        // Every float gets its own value, 100 * vertex + slot + 1. The last float of vertex 1 sits
        // at data[23] and must be 112.
        const float o = 100.0f * static_cast<float>(v);
        b.positions[v] = Vec3{o + 1, o + 2, o + 3};
        b.normals[v] = Vec3{o + 4, o + 5, o + 6};
        b.tangents[v] = Vec4{o + 7, o + 8, o + 9, o + 10};
        b.texcoords[v] = Vec2{o + 11, o + 12};
    }
    InterleavedVertices out = b.interleave(kMaskSurface, SurfaceLayout);
    // Twelve floats of 4 bytes: 3 for position, 3 for normal, 4 for tangent and 2 for texture
    // coordinates.
    EXPECT_EQ(out.stride, 48);
    ASSERT_EQ(out.byteCount, 96);
    for (int v = 0; v < 2; ++v) {
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(out.data[12 * v + k], 100.0f * static_cast<float>(v) + static_cast<float>(k + 1));
    }
    out.release();
    EXPECT_EQ(out.data, nullptr);
}

TEST(MeshBuilderInterleave, PositionTexCoordLayoutSkipsNormalAndTangent) {
    MeshBuilder b(8);
    b.positions.count = 3;
    b.matchAttributeCounts();
    for (int v = 0; v < 3; ++v) {
        const float o = static_cast<float>(v);
        b.positions[v] = Vec3{o, o + 0.25f, o + 0.5f};
        // Filler that must not reach the output: a normal packed by mistake would put -1 where
        // vertex 0 expects its u of 0.75.
        b.normals[v] = Vec3{-1, -1, -1};
        b.tangents[v] = Vec4{-2, -2, -2, -2};
        b.texcoords[v] = Vec2{o + 0.75f, -o};
    }
    InterleavedVertices out = b.interleave(kMaskPositionTexCoord, PositionTexCoordLayout);
    EXPECT_EQ(out.stride, 20);
    ASSERT_EQ(out.byteCount, 60);
    for (int v = 0; v < 3; ++v) {
        const float o = static_cast<float>(v);
        const float expected[5] = {o, o + 0.25f, o + 0.5f, o + 0.75f, -o};
        // Compares bytes, so even the sign of zero counts: vertex 0 has -0.0 as its last float,
        // which == would accept as 0.0.
        EXPECT_EQ(std::memcmp(out.data + 5 * v, expected, sizeof expected), 0) << v;
    }
    out.release();
}

// Row order is the packing order, and the component counts 3 + 3 + 4 + 2 add up to the 12 floats
// of the 48-byte stride checked above.
TEST(MeshBuilderInterleave, LayoutsHaveTheUploadRows) {
    ASSERT_EQ(PositionTexCoordLayout.rowCount, 2);
    EXPECT_STREQ(PositionTexCoordLayout.rows[0].name, "vertexPosition");
    EXPECT_STREQ(PositionTexCoordLayout.rows[1].name, "vertexTexCoord");
    ASSERT_EQ(SurfaceLayout.rowCount, 4);
    const char* names[4] = {"vertexPosition", "vertexNormal", "vertexTangent", "vertexTexCoord"};
    const int components[4] = {3, 3, 4, 2};
    for (int r = 0; r < 4; ++r) {
        EXPECT_STREQ(SurfaceLayout.rows[r].name, names[r]);
        EXPECT_EQ(SurfaceLayout.rows[r].componentCount, components[r]);
        EXPECT_EQ(SurfaceLayout.rows[r].type, 3);
    }
}

}  // namespace

}  // namespace velorin
