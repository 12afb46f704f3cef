/*
 * Tests the builder's primitives and the operations chained onto them. Cubes and grids lay down
 * vertices and quads; the lathe and revolve steps then bend an existing grid, reading its x as the
 * angle and its z, or a spline profile, as the radius, so a grid has to be made first. Transforms
 * and appending act on whatever the builder holds, and box projection derives texture coordinates
 * from positions and normals. Expected values are mostly worked out by hand, with exact or
 * bytewise comparison where no rounding is allowed.
 */
#include <cstring>

#include "geometry/mesh_builder.h"
#include "geometry/primitives.h"
#include "math/mat4.h"
#include "math/scalar.h"
#include "mesh_test_support.h"
#include "timeline/param_curve.h"

namespace velorin {

namespace {

// Outward direction of each cube face, in face-bit order.
const Vec3 kFaceOutward[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};

TEST(CubePrimitives, SingleZFaceHasFourVerticesInOrder) {
    MeshBuilder b(64);
    // 16 is 1 << 4, the face towards -Z. Its corners run up y before x, so the winding gives a
    // normal of (0, 0, -1).
    b.makeCubeFaces(16).computeNormals();
    ASSERT_EQ(b.positions.count, 4);
    ASSERT_EQ(b.indices.count, 4);
    const Vec3 corners[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    for (int v = 0; v < 4; ++v) {
        expectVecEq(b.positions[v], corners[v]);
        EXPECT_EQ(b.indices[v], v);
        expectVecEq(b.normals[v], {0, 0, -1});
    }
    EXPECT_EQ(b.normals.count, 4);
    EXPECT_EQ(b.tangents.count, 4);
    EXPECT_EQ(b.texcoords.count, 4);
}

TEST(CubePrimitives, EveryFaceBitFacesOutwardWithItsOwnVertices) {
    for (int bit = 0; bit < 6; ++bit) {
        MeshBuilder b(64);
        b.makeCubeFaces(1 << bit).computeNormals();
        ASSERT_EQ(b.positions.count, 4);
        // Vertices are not shared between faces, so each of the four keeps the pure face normal.
        for (int v = 0; v < 4; ++v) expectVecEq(b.normals[v], kFaceOutward[bit]);
    }
    MeshBuilder all(64);
    // 255 sets the six face bits and two more.
    all.makeCubeFaces(255).computeNormals();
    EXPECT_EQ(all.positions.count, 24);  // bits above 5 select nothing
    EXPECT_EQ(all.indices.count, 24);
    for (int f = 0; f < 6; ++f) expectVecEq(all.normals[4 * f], kFaceOutward[f]);
}

TEST(CubePrimitives, SharedCubeMatchesSeparateFacesCornerForCorner) {
    MeshBuilder faces(64), cube(64);
    faces.makeCubeFaces(63);
    cube.makeCube();
    ASSERT_EQ(cube.positions.count, 8);
    ASSERT_EQ(cube.indices.count, 24);
    EXPECT_EQ(cube.normals.count, 8);
    for (int i = 0; i < 24; ++i) {
        // Compared through the indices, since the shared cube stores 8 corners and the separate
        // faces 24; corner order within each face must agree too.
        expectVecEq(cube.positions[cube.indices[i]], faces.positions[faces.indices[i]]);
    }
    // Smoothed across edges: a corner's normal points along its diagonal.
    cube.computeNormals();
    // Three faces meet at a corner, and normalising the sum of their unit normals gives 1 /
    // sqrt(3) on each axis.
    const float s = 1.0f / std::sqrt(3.0f);
    expectVecNear(cube.normals[0], {-s, -s, -s}, 1e-6f);
    expectVecNear(cube.normals[6], {s, s, s}, 1e-6f);
}

TEST(GridPrimitive, OneByOneGrid) {
    MeshBuilder b(16);
    b.makeGrid(1, 1);
    ASSERT_EQ(b.positions.count, 4);
    const Vec3 expected[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    for (int v = 0; v < 4; ++v) expectVecEq(b.positions[v], expected[v]);
    ASSERT_EQ(b.indices.count, 4);
    // Vertices lie row by row but a face runs around its outline, so the last two indices are 3, 2
    // and not 2, 3.
    expectFace(b, 0, 0, 1, 3, 2);
}

TEST(GridPrimitive, VerticesRowMajorFacesRowByRowFacingPlusZ) {
    MeshBuilder b(64);
    b.indices.count = 5;  // leftovers from an earlier shape are discarded
    b.makeGrid(3, 2);
    ASSERT_EQ(b.positions.count, 12);
    EXPECT_EQ(b.normals.count, 12);
    EXPECT_EQ(b.tangents.count, 12);
    EXPECT_EQ(b.texcoords.count, 12);
    ASSERT_EQ(b.indices.count, 24);
    for (int i = 0; i <= 2; ++i) {
        for (int j = 0; j <= 3; ++j) {
            // Three quads across need four vertices, so a row starts every 4 entries.
            const int v = i * 4 + j;
            expectVecEq(b.positions[v], {static_cast<float>(j) / 3.0f, static_cast<float>(i) / 2.0f, 0});
            EXPECT_FLOAT_EQ(b.texcoords[v].x, static_cast<float>(j) / 3.0f);
            EXPECT_FLOAT_EQ(b.texcoords[v].y, static_cast<float>(i) / 2.0f);
        }
    }
    expectFace(b, 0, 0, 1, 5, 4);
    expectFace(b, 2, 2, 3, 7, 6);
    // The second row of faces starts at vertex 4, not 3: vertex 3 ends the first row and begins no
    // face.
    expectFace(b, 3, 4, 5, 9, 8);
    b.computeNormals();
    for (int v = 0; v < 12; ++v) expectVecEq(b.normals[v], {0, 0, 1});
}

TEST(LatheProfile, PassesThroughKeysAndBlendsNeighbours) {
    // Tapered pole: (0, 1), (0.5, 0.9), (1, 0.8); the stored parameters (7) are ignored and
    // reassigned as 0, 0.5, 1.
    const ProfileKey keys[3] = {{7, 0, 1}, {7, 0.5f, 0.9f}, {7, 1, 0.8f}};
    struct Sample {
        float s, height, radius;
    };
    const Sample samples[] = {
        {0.0f, 0.0f, 1.0f},
        {0.5f, 0.5f, 0.9f},
        {1.0f, 1.0f, 0.8f},
        // Half-way through the first span the clamped neighbours weigh keys 0, 0, 1, 2 by
        // -1/16, 9/16, 9/16, -1/16.
        {0.25f, 0.21875f, 0.95625f},
        // Past the last key: the last key's values.
        {1.5f, 1.0f, 0.8f},
    };
    for (const Sample& sample : samples) {
        float h, r;
        // Sample 0.25 lies half-way through the first span of 0.5. Height is 9/16 * 0.5 - 1/16 * 1
        // = 0.21875, and radius is -1/16 + 9/16 + 9/16 * 0.9 - 1/16 * 0.8 = 0.95625.
        evaluateProfile(keys, 3, sample.s, &h, &r);
        EXPECT_FLOAT_EQ(h, sample.height) << sample.s;
        EXPECT_FLOAT_EQ(r, sample.radius) << sample.s;
    }
}

TEST(LatheProfile, TwoKeysLeaveTheFirstWithHalfTheSlope) {
    const ProfileKey keys[2] = {{0, 0, 0}, {0, 1, 1}};
    for (float s : {0.1f, 0.25f, 0.5f, 0.9f}) {
        float h, r;
        evaluateProfile(keys, 2, s, &h, &r);
        // Repeating the end keys as their own missing neighbours gives control values 0, 0, 1, 1,
        // and the Catmull-Rom formula reduces to this cubic. At s = 0.25 it yields 0.203125, below
        // the straight line's 0.25.
        const float expected = -s * s * s + 1.5f * s * s + 0.5f * s;
        EXPECT_NEAR(h, expected, 1e-6f) << s;
        EXPECT_NEAR(r, expected, 1e-6f) << s;
    }
}

TEST(LatheProfile, OvershootsBetweenEqualAndChangingKeys) {
    // A flat span next to a drop bulges past the flat value: the reason lathed parts can reach a
    // little past their keys.
    const ProfileKey keys[3] = {{0, 0, 1}, {0, 1, 1}, {0, 2, 0}};
    float h, r;
    evaluateProfile(keys, 3, 0.25f, &h, &r);
    // Half-way between the two equal keys the weights give -1/16 + 9/16 + 9/16 - 0 = 1.0625.
    EXPECT_GT(r, 1.0f);
}

TEST(LatheProfile, AgreesBitForBitWithAParameterCurveOverTheSameRows) {
    // Profiles and parameter curves share one spline: rows of (parameter, height, radius) at the
    // lathe's own parameters n / (k - 1) must give the same floats either way.
    const ProfileKey keys[5] = {{0, 0, 0.3f}, {0, 0.15f, 1}, {0, 0.6f, 0.85f}, {0, 0.9f, 0.2f}, {0, 1, 0}};
    float rows[15];
    for (int n = 0; n < 5; ++n) {
        rows[3 * n] = static_cast<float>(n) / 4.0f;
        rows[3 * n + 1] = keys[n].height;
        rows[3 * n + 2] = keys[n].radius;
    }
    // Fifteen floats in rows of three: the parameter first, then the two values that evaluate
    // returns.
    const ParamCurve curve{rows, 15, 3, InterpolationMode::CatmullRom};
    // Dividing by 97 makes samples miss the inner keys at 0.25, 0.5 and 0.75, so the blending is
    // compared and not just the keys.
    for (int i = 0; i <= 97; ++i) {
        const float s = static_cast<float>(i) / 97.0f;
        float h, r, out[2];
        evaluateProfile(keys, 5, s, &h, &r);
        curve.evaluate(s, 2, out);
        EXPECT_EQ(h, out[0]) << s;
        EXPECT_EQ(r, out[1]) << s;
    }
}

TEST(Lathe, TwoEqualKeysMakeAUnitCylinderWithASeam) {
    MeshBuilder b(256);
    const ProfileKey keys[2] = {{0, 0, 1}, {0, 1, 1}};
    // The grid's 8 columns become steps around the axis and its 3 rows become steps along the
    // profile, giving 9 * 4 = 36 vertices.
    b.makeGrid(8, 3).lathe(keys);
    ASSERT_EQ(b.positions.count, 36);
    for (int v = 0; v < 36; ++v) EXPECT_NEAR(radiusXZ(b.positions[v]), 1.0f, 1e-6f) << v;
    for (int i = 0; i <= 3; ++i) {
        const Vec3 first = b.positions[i * 9];
        const Vec3 last = b.positions[i * 9 + 8];
        // Two keys: the height follows the spline, not the grid's even rows.
        const float g = static_cast<float>(i) / 3.0f;
        // Row 1 has g = 1/3 and lands at 8/27, about 0.296, not at 0.333.
        EXPECT_NEAR(first.y, -g * g * g + 1.5f * g * g + 0.5f * g, 1e-6f);
        expectVecEq(first, {1, first.y, 0});  // column 0 starts at +X
        expectVecNear(last, first, 1e-6f);    // the seam: same place, separate vertex
    }
    // A quarter turn goes towards -Z.
    expectVecNear(b.positions[2], {0, 0, -1}, 1e-6f);
    // Faces point away from the axis where the height grows.
    b.computeNormals();
    // Row 1, column 2 is a quarter turn from +X, so an outward normal there points to -Z.
    const Vec3 n = b.normals[9 + 2];
    EXPECT_NEAR(n.z, -1.0f, 1e-5f);
}

TEST(Lathe, FloatProfileMatchesKeyProfile) {
    const float flat[9] = {0, 0, 0.2f, 0, 0.4f, 1, 0, 1, 0.1f};
    const ProfileKey keys[3] = {{0, 0, 0.2f}, {0, 0.4f, 1}, {0, 1, 0.1f}};
    MeshBuilder a(256), b(256);
    a.makeGrid(6, 5).lathe(flat, 9);
    b.makeGrid(6, 5).lathe(keys);
    ASSERT_EQ(a.positions.count, b.positions.count);
    // Seven columns by six rows make 42 vertices. The flat list holds parameter, height and radius
    // for each key, and the bytes must agree, not just the rounded values.
    EXPECT_EQ(std::memcmp(a.positions.data, b.positions.data, sizeof(Vec3) * 42), 0);
}

TEST(Revolve, ZeroRadiusBecomesTwoToTheMinusSixteen) {
    MeshBuilder b(64);
    const ProfileKey keys[2] = {{0, 0, 0}, {0, 1, 0}};
    b.makeGrid(4, 1).lathe(keys);
    for (int v = 0; v < b.positions.count; ++v) {
        // A ring of radius zero would collapse to a single point; the small floor keeps its
        // vertices apart.
        EXPECT_FLOAT_EQ(radiusXZ(b.positions[v]), kRevolveMinRadius) << v;
    }
    // Two to the minus sixteen is exactly representable, so it is compared without tolerance.
    EXPECT_EQ(b.positions[0].x, 1.52587890625e-05f);
}

TEST(Revolve, PlainGridBecomesAThinCylinderAndRadiusIsZ) {
    MeshBuilder b(64);
    // A fresh grid has z = 0, so its radius falls to the minimum.
    b.makeGrid(4, 1).revolve();
    expectVecEq(b.positions[0], {kRevolveMinRadius, 0, 0});
    // Moving the grid to z = 0.5 first sets the radius to 0.5. Four columns then step by quarter
    // turns: +X, -Z, -X, +Z.
    b.makeGrid(4, 1).translate(0, 0, 0.5f).revolve();
    expectVecNear(b.positions[1], {0, 0, -0.5f}, 1e-6f);
    expectVecNear(b.positions[2], {-0.5f, 0, 0}, 1e-6f);
    expectVecNear(b.positions[3], {0, 0, 0.5f}, 1e-6f);
}

TEST(Transforms, ScaleTranslateRotateReachVerticesOfNoFace) {
    MeshBuilder b(16);
    b.makeGrid(1, 1);
    b.addPosition({2, 0, 0});  // no face uses it
    // Adding a position by hand leaves the other attribute arrays one entry short; this brings
    // them level.
    b.matchAttributeCounts();
    // Calls apply in the order written. The loose vertex (2, 0, 0) scales to (4, 0, 0) and then
    // moves to (5, 1, 1).
    b.scale(2, 3, 4).translate(1, 1, 1);
    expectVecEq(b.positions[3], {3, 4, 1});
    expectVecEq(b.positions[4], {5, 1, 1});
    b.scaleUniform(0.5f).scale(Vec3{2, 2, 2}).translate(Vec3{-1, -1, -1});
    // (5, 1, 1) halves to (2.5, 0.5, 0.5), doubles back to (5, 1, 1) and moves to (4, 0, 0).
    expectVecEq(b.positions[4], {4, 0, 0});
    b.rotate(kPi * 0.5f, kAxisZ);  // counter-clockwise about +Z: +X turns to +Y
    expectVecNear(b.positions[4], {0, 4, 0}, 1e-6f);
}

TEST(Transforms, TransformRotatesThenTranslates) {
    MeshBuilder b(16);
    b.addPosition({1, 0, 0});
    b.matchAttributeCounts();
    Transform t = Transform::fromAxisAngle(kPi * 0.5f, 0, 1, 0);
    t.position = Vec3{0, 5, 0};
    b.transform(t);
    // +X about +Y by a quarter turn goes to -Z.
    expectVecNear(b.positions[0], {0, 5, -1}, 1e-6f);
}

TEST(Transforms, ForEachVertexAndDisplaceHeightsVisitEveryVertexInOrder) {
    MeshBuilder b(64);
    b.makeGrid(2, 2);
    int32_t next = 0;
    b.forEachVertex([&next](VertexArrays& a, int32_t v) {
        // The counter fails on a skipped, repeated or reordered vertex, and the check after the
        // loop fixes the total at 3 * 3.
        EXPECT_EQ(v, next++);
        a.texcoords[v] = Vec2{static_cast<float>(v), 0};
    });
    EXPECT_EQ(next, 9);
    EXPECT_EQ(b.texcoords[8].x, 8.0f);
    b.displaceHeights([](float x, float z) { return 10.0f * x + z + 1.0f; });
    // Vertex 5 is row 1, column 2, at (1, 0.5, 0). The function's 10 + 0 + 1 = 11 is added to its
    // height and does not replace it.
    expectVecEq(b.positions[5], {1, 0.5f + 11.0f, 0});
}

TEST(Append, IdentityCopiesBitForBitAndOffsetsIndices) {
    MeshBuilder src(64), dst(64);
    // The rotation gives coordinates that are not round numbers, so needless arithmetic during the
    // copy would show up in the byte comparison.
    src.makeGrid(2, 1).rotate(0.3f, kAxisX).computeNormals();
    for (int v = 0; v < src.positions.count; ++v) src.tangents[v] = Vec4{1, 2, 3, -1};
    // The destination already holds four vertices, so the appended indices must be raised by 4;
    // with an empty destination a missing offset would go unnoticed.
    dst.makeCubeFaces(1);
    dst.append(src, identity());
    ASSERT_EQ(dst.positions.count, 4 + 6);
    ASSERT_EQ(dst.indices.count, 4 + 8);
    EXPECT_EQ(dst.normals.count, 10);
    EXPECT_EQ(dst.tangents.count, 10);
    EXPECT_EQ(dst.texcoords.count, 10);
    EXPECT_EQ(std::memcmp(dst.positions.data + 4, src.positions.data, sizeof(Vec3) * 6), 0);
    EXPECT_EQ(std::memcmp(dst.normals.data + 4, src.normals.data, sizeof(Vec3) * 6), 0);
    EXPECT_EQ(std::memcmp(dst.texcoords.data + 4, src.texcoords.data, sizeof(Vec2) * 6), 0);
    EXPECT_EQ(std::memcmp(dst.tangents.data + 4, src.tangents.data, sizeof(Vec4) * 6), 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(dst.indices[4 + i], src.indices[i] + 4);
    // The one-argument form is the identity.
    MeshBuilder again(64);
    again.append(src);
    EXPECT_EQ(std::memcmp(again.positions.data, src.positions.data, sizeof(Vec3) * 6), 0);
}

TEST(Append, MatrixMovesPositionsAndTurnsNormalsWithoutRenormalising) {
    MeshBuilder src(64), dst(64);
    src.makeGrid(1, 1).computeNormals();
    dst.append(src, translation(1, 2, 3));
    expectVecEq(dst.positions[3], {2, 3, 3});
    expectVecEq(dst.normals[3], {0, 0, 1});  // translation leaves normals alone

    MeshBuilder scaled(64);
    scaled.append(src, scaling(1, 1, 5));
    // Normals are multiplied by the matrix as it stands, without an inverse transpose, and are not
    // brought back to unit length. After appending with a scale, recompute them if unit normals
    // are needed.
    expectVecEq(scaled.normals[0], {0, 0, 5});

    MeshBuilder turned(64);
    turned.append(src, axisRotation(kPi * 0.5f, kAxisY));
    // A positive quarter turn about +Y takes +Z to +X and, for the position below, +X to -Z.
    expectVecNear(turned.normals[0], {1, 0, 0}, 1e-6f);
    expectVecNear(turned.positions[1], {0, 0, -1}, 1e-6f);
}

struct UvCase {
    Vec3 normal;
    Vec2 expected;  // for position (1, 2, 3) and scale 0.5
};

TEST(ProjectBoxUVs, DominantAxisWithTiesGoingToXThenY) {
    const UvCase cases[] = {
        {{1, 0, 0}, {-1.5f, 1}},
        {{-1, 0, 0}, {1.5f, 1}},
        {{0, 1, 0}, {0.5f, -1.5f}},
        {{0, -1, 0}, {0.5f, 1.5f}},
        {{0, 0, 1}, {0.5f, 1}},
        {{0, 0, -1}, {-0.5f, 1}},
        {{0.6f, 0.6f, 0.5f}, {-1.5f, 1}},   // x and y tie: X
        {{0, 0.6f, -0.6f}, {0.5f, -1.5f}},  // y and z tie: Y
        {{-0.5f, 0.5f, 0.5f}, {1.5f, 1}},   // all tie: X, negative side
        {{0, 0, 0}, {1.5f, 1}},             // zero normal: X, not positive
    };
    for (const UvCase& c : cases) {
        MeshBuilder b(4);
        b.addPosition({1, 2, 3});
        b.matchAttributeCounts();
        // Set by hand, so that ties and a zero normal can be tried without building a face that
        // produces them.
        b.normals[0] = c.normal;
        // X faces use (z, y), Y faces (x, z) and Z faces (x, y), with one coordinate's sign
        // following the side. For normal +X at (1, 2, 3) this gives u = -3 * 0.5 = -1.5 and v = 2
        // * 0.5 = 1.
        b.projectBoxUVs(0.5f);
        // Halves of small whole numbers are exact in a float, so no tolerance is needed.
        EXPECT_EQ(b.texcoords[0].x, c.expected.x) << c.normal.x << "," << c.normal.y << "," << c.normal.z;
        EXPECT_EQ(b.texcoords[0].y, c.expected.y) << c.normal.x << "," << c.normal.y << "," << c.normal.z;
    }
}

}  // namespace

}  // namespace velorin
