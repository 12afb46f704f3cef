#include "geometry/topology.h"
#include "geometry/mesh_builder.h"
#include "mesh_test_support.h"

namespace velorin {

namespace {

TEST(ExtrudeFace, CopiesCornersAndAddsFourSideFaces) {
    MeshBuilder b(64);
    b.makeGrid(1, 1);
    for (int v = 0; v < 4; ++v) {
        b.normals[v] = Vec3{0, 0, static_cast<float>(v)};
        b.texcoords[v] = Vec2{static_cast<float>(v), 1};
        b.tangents[v] = Vec4{1, 0, 0, static_cast<float>(v)};
    }
    b.extrudeFace(0);
    ASSERT_EQ(b.positions.count, 8);
    EXPECT_EQ(b.normals.count, 8);
    EXPECT_EQ(b.tangents.count, 8);
    EXPECT_EQ(b.texcoords.count, 8);
    ASSERT_EQ(b.indices.count, 20);
    // The face keeps its place but now uses the copies, in corner order (grid face 0, 1, 3, 2).
    expectFace(b, 0, 4, 5, 6, 7);
    const int corners[4] = {0, 1, 3, 2};
    for (int k = 0; k < 4; ++k) {
        expectVecEq(b.positions[4 + k], b.positions[corners[k]]);
        EXPECT_EQ(b.normals[4 + k].z, static_cast<float>(corners[k]));
        EXPECT_EQ(b.texcoords[4 + k].x, static_cast<float>(corners[k]));
        EXPECT_EQ(b.tangents[4 + k].w, static_cast<float>(corners[k]));
    }
    expectFace(b, 1, 0, 1, 5, 4);
    expectFace(b, 2, 1, 3, 6, 5);
    expectFace(b, 3, 3, 2, 7, 6);
    expectFace(b, 4, 2, 0, 4, 7);
}

TEST(ExtrudeFace, RaisedCopiesGiveOutwardSideWalls) {
    MeshBuilder b(64);
    b.makeGrid(1, 1).extrudeFace(0);
    for (int v = 4; v < 8; ++v) b.positions[v].z = 1.0f;
    b.computeNormals();
    // The first side wall runs along y = 0 and must face -y.
    MeshBuilder side(8);
    for (int k = 0; k < 4; ++k) side.addPosition(b.positions[b.indices[4 + k]]);
    side.matchAttributeCounts();
    side.addQuad(0, 1, 2, 3);
    side.computeNormals();
    expectVecNear(side.normals[0], {0, -1, 0}, 1e-6f);
}

TEST(DeleteFace, MovesTheLastFaceIntoTheGapAndFlagsTheBuilder) {
    MeshBuilder b(64);
    b.makeGrid(3, 1);  // faces (0,1,5,4), (1,2,6,5), (2,3,7,6)
    b.deleteFace(0);
    ASSERT_EQ(b.indices.count, 8);
    expectFace(b, 0, 2, 3, 7, 6);
    expectFace(b, 1, 1, 2, 6, 5);
    EXPECT_TRUE(b.facesRemoved);
    EXPECT_EQ(b.positions.count, 8);  // vertices stay until compact
}

TEST(DeleteFace, LastFaceIsSimplyRemoved) {
    MeshBuilder b(64);
    b.makeGrid(3, 1);
    b.deleteFace(8);
    ASSERT_EQ(b.indices.count, 8);
    expectFace(b, 0, 0, 1, 5, 4);
    expectFace(b, 1, 1, 2, 6, 5);
    EXPECT_TRUE(b.facesRemoved);
}

TEST(DeleteFace, WalkingBackwardsVisitsEveryFaceOnce) {
    // Delete every face whose first corner is even, walking from the last face to the first.
    MeshBuilder b(256);
    b.makeGrid(6, 2);
    for (int first = b.indices.count - 4; first >= 0; first -= 4) {
        if (b.indices[first] % 2 == 0) b.deleteFace(first);
    }
    ASSERT_EQ(b.indices.count % 4, 0);
    for (int i = 0; i < b.indices.count; i += 4) EXPECT_EQ(b.indices[i] % 2, 1);
    EXPECT_EQ(b.indices.count / 4, 6);
}

TEST(Subdivide, CubeOnceGivesTheStatedPoints) {
    MeshBuilder b(1024);
    b.makeCube().subdivide();
    ASSERT_EQ(b.positions.count, 26);
    EXPECT_EQ(b.normals.count, 26);
    EXPECT_EQ(b.tangents.count, 26);
    EXPECT_EQ(b.texcoords.count, 26);
    ASSERT_EQ(b.indices.count, 96);
    expectVecEq(b.positions[0], {0, 0.5f, 0.5f});                 // face point 0 (the x = 0 face)
    expectVecEq(b.positions[6], {1 / 6.0f, 1 / 6.0f, 1 / 6.0f});  // corner (0,0,0), valence 3
    expectVecEq(b.positions[14], {0.125f, 0.125f, 0.5f});         // edge 0: (0,0,0)-(0,0,1)
    // The first face's four children, in corner order: edges 3 (c3-c0) and 0 (c0-c1) around c0.
    expectFace(b, 0, 0, 17, 6, 14);
    expectFace(b, 1, 0, 14, 7, 15);
    expectFace(b, 2, 0, 15, 8, 16);
    expectFace(b, 3, 0, 16, 9, 17);
    for (int v = 0; v < 26; ++v) {
        expectVecEq(b.normals[v], {0, 0, 0});
        EXPECT_EQ(b.tangents[v].x, 0.0f);
        EXPECT_EQ(b.tangents[v].w, 0.0f);
        EXPECT_EQ(b.texcoords[v].x, 0.0f);
    }
}

TEST(Subdivide, CubeTwiceStaysClosedSymmetricAndOutwardFacing) {
    MeshBuilder b(1024);
    b.makeCube().subdivide().subdivide();
    ASSERT_EQ(b.positions.count, 98);
    ASSERT_EQ(b.indices.count, 4 * 96);
    // Every edge of a closed quad surface is used by two faces, once in each direction.
    int directed = 0;
    for (int f = 0; f < 96; ++f) {
        for (int k = 0; k < 4; ++k) {
            const int a = b.indices[4 * f + k], c = b.indices[4 * f + ((k + 1) & 3)];
            int reverse = 0;
            for (int g = 0; g < 96; ++g) {
                for (int m = 0; m < 4; ++m) {
                    if (b.indices[4 * g + m] == c && b.indices[4 * g + ((m + 1) & 3)] == a) ++reverse;
                }
            }
            EXPECT_EQ(reverse, 1);
            ++directed;
        }
    }
    EXPECT_EQ(directed, 384);
    b.computeNormals();
    const Vec3 centre{0.5f, 0.5f, 0.5f};
    for (int v = 0; v < 98; ++v) {
        const Vec3 p = b.positions[v];
        EXPECT_GT(dot(b.normals[v], p - centre), 0.0f) << v;
        // Point symmetry of the cube survives the masks.
        bool mirrored = false;
        for (int w = 0; w < 98 && !mirrored; ++w) {
            const Vec3 q = b.positions[w];
            mirrored = std::fabs(p.x + q.x - 1) < 1e-6f && std::fabs(p.y + q.y - 1) < 1e-6f &&
                       std::fabs(p.z + q.z - 1) < 1e-6f;
        }
        EXPECT_TRUE(mirrored) << v;
    }
}

TEST(Subdivide, OpenBorderPullsInwardAndLoneCornersAverageTheirMask) {
    MeshBuilder b(64);
    b.makeGrid(1, 1).subdivide();  // one face (0, 1, 3, 2)
    ASSERT_EQ(b.positions.count, 1 + 4 + 4);
    expectVecEq(b.positions[0], {0.5f, 0.5f, 0});
    // Corner 0 with valence 1: (9 p0 + 3 p1 + p3 + 3 p2) / 16.
    expectVecEq(b.positions[1], {0.25f, 0.25f, 0});
    // Edge 0 (p0-p1) on the border: (3 p0 + 3 p1 + p3 + p2) / 8, inside the midpoint (0.5, 0).
    expectVecEq(b.positions[5], {0.5f, 0.25f, 0});
}

TEST(Subdivide, ExtrudedCubeLegHasTheStatedCounts) {
    // A cube with its bottom and top faces extruded in place: 16 vertices and 14 faces, then one
    // step gives 58 vertices.
    MeshBuilder b(1024);
    b.makeCube().extrudeFace(8).extrudeFace(12);
    EXPECT_EQ(b.positions.count, 16);
    EXPECT_EQ(b.indices.count / 4, 14);
    b.subdivide();
    EXPECT_EQ(b.positions.count, 58);
    EXPECT_EQ(b.indices.count / 4, 56);
}

TEST(Subdivide, EdgeKeysAreUndirected) {
    EXPECT_EQ(edgeKey(3, 7), edgeKey(7, 3));
    EXPECT_EQ(edgeKey(3, 7), (7 << 16) | 3);
    EXPECT_NE(edgeKey(1, 65535), edgeKey(65535, 0));
}

}  // namespace

}  // namespace velorin
