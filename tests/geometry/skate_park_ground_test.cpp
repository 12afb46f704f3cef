#include <gtest/gtest.h>

#include <cmath>

#include "generated_mesh.h"
#include "geometry/generators/bevelled_patch.h"
#include "geometry/generators/rounded_wall.h"

namespace velorin {

// Skate-park ground (4), wall (5), trapezoid walls (6), ground patches (10, 11, 12) and the white
// strip (13), with the rounded-wall path and the bevelled patch they are built from.

namespace {

constexpr float kEps = 1e-5f;
constexpr float kR = kRoundedWallEdgeRadius;
constexpr float kH = kRoundedWallHeight;
constexpr int32_t kWallVertices = 29 * 8 + 2 * 29 * 2;

const Vec2 kParkWall[4] = {{-2.5f, 0}, {2.5f, 0}, {2.5f, 3}, {-2.5f, 3}};

void expectNear2(Vec2 got, Vec2 want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

TEST(RoundedWallPath, CornerArcsRunFromThePreviousEdgeToTheNext) {
    const RoundedWallPath path = roundedWallPath(kParkWall);
    expectNear2(path.points[0], {-2.5f, 0.02f}, 1e-6f);
    expectNear2(path.points[6], {-2.48f, 0.0f}, 1e-6f);
    expectNear2(path.points[7], {2.48f, 0.0f}, 1e-6f);
    for (int32_t i = 0; i < kRoundedWallPathPoints; ++i) {
        const Vec2 corner = kParkWall[i / 7];
        EXPECT_NEAR(length(path.points[i] - corner), kR, 1e-6f) << i;
        EXPECT_NEAR(length(path.normals[i]), 1.0f, 1e-6f) << i;
        // Inset points lie inside the footprint, at the edge radius from the path.
        const Vec2 in = path.inset[i];
        EXPECT_GT(in.x, -2.5f) << i;
        EXPECT_LT(in.x, 2.5f) << i;
        EXPECT_GT(in.y, 0.0f) << i;
        EXPECT_LT(in.y, 3.0f) << i;
        EXPECT_NEAR(length(in - path.points[i]), kR, 1e-6f) << i;
    }
    expectNear2(path.centre, {0.0f, 1.5f}, 1e-5f);
}

TEST(RoundedWallPath, SideProfileMeetsTheInsetPathAtFootAndTop) {
    float offset, height;
    roundedWallSideProfile(0.0f, &offset, &height);
    EXPECT_EQ(offset, kR);
    EXPECT_EQ(height, 0.0f);
    roundedWallSideProfile(1.0f, &offset, &height);
    EXPECT_NEAR(offset, kR, 1e-7f);
    EXPECT_NEAR(height, kH, 1e-7f);
    roundedWallSideProfile(0.5f, &offset, &height);  // on the straight face
    EXPECT_EQ(offset, 0.0f);
    EXPECT_NEAR(height, kH * 0.5f, 1e-6f);
}

TEST(SkateParkWall, SideBottomAndTopMeetAtTheInsetPath) {
    const GeneratedMesh m(MeshRow::SkateParkWall);
    ASSERT_EQ(m.vertices(), kWallVertices);
    const RoundedWallPath path = roundedWallPath(kParkWall);
    // Side: 29 x 8 grid from vertex 0; bottom and top: 29 x 2 grids from 232 and 290.
    for (int32_t j = 0; j <= 28; ++j) {
        const Vec2 in = path.inset[j % 28];
        const Vec3 foot = m.position(j);
        const Vec3 top = m.position(29 * 7 + j);
        expectNear2(Vec2{foot.x, foot.z}, in, 1e-6f);
        EXPECT_EQ(foot.y, 0.0f);
        expectNear2(Vec2{top.x, top.z}, in, 1e-6f);
        EXPECT_NEAR(top.y, kH, 1e-6f);
        const Vec3 bottomRim = m.position(232 + 29 + j);
        expectNear2(Vec2{bottomRim.x, bottomRim.z}, in, 1e-6f);
        EXPECT_EQ(bottomRim.y, 0.0f);
        const Vec3 bottomCentre = m.position(232 + j);
        expectNear2(Vec2{bottomCentre.x, bottomCentre.z}, path.centre, 1e-6f);
        const Vec3 topRim = m.position(290 + 29 + j);
        expectNear2(Vec2{topRim.x, topRim.z}, path.inset[27 - j % 28], 1e-6f);
        EXPECT_EQ(topRim.y, kH);
    }
    expectNear2(Vec2{m.bounds.min.x, m.bounds.min.z}, {-2.5f, 0.0f}, 1e-6f);
    expectNear2(Vec2{m.bounds.max.x, m.bounds.max.z}, {2.5f, 3.0f}, 1e-6f);
    EXPECT_NEAR(m.bounds.min.y, 0.0f, 1e-7f);
    EXPECT_NEAR(m.bounds.max.y, kH, 1e-6f);
}

// Twice the signed volume enclosed by the faces (positive when they face outwards).
double signedVolume(const MeshBuilder& b) {
    double volume = 0.0;
    for (int32_t f = 0; f < b.indices.count; f += 4) {
        Vec3 area, centre;
        for (int32_t k = 0; k < 4; ++k) {
            const Vec3 p = b.positions[b.indices[f + k]];
            area += cross(p, b.positions[b.indices[f + (k + 1) % 4]]);
            centre += p;
        }
        volume += dot(centre * 0.25f, area) / 3.0;
    }
    return volume;
}

Vec3 faceArea(const MeshBuilder& b, int32_t face) {
    Vec3 area;
    for (int32_t k = 0; k < 4; ++k) {
        area += cross(b.positions[b.indices[4 * face + k]], b.positions[b.indices[4 * face + (k + 1) % 4]]);
    }
    return area;
}

TEST(SkateParkWall, FacesPointOutOfTheWall) {
    const GeneratedMesh m(MeshRow::SkateParkWall);
    const MeshBuilder& b = *m.builder;
    // The straight stretch from corner 0 to corner 1 (column 6) along z = 0: the side faces -z, the
    // bottom fan -y and the top fan +y. Faces 0..195 are the side, 196..223 the bottom, 224.. the top.
    EXPECT_LT(faceArea(b, 28 * 3 + 6).z, 0.0f);
    EXPECT_LT(faceArea(b, 196 + 6).y, 0.0f);
    EXPECT_GT(faceArea(b, 224 + 6).y, 0.0f);
    // The whole closed wall encloses about 5 x 3 x 0.45 with outward faces (the volume counts twice).
    EXPECT_NEAR(signedVolume(b), 2.0 * 5.0 * 3.0 * 0.45, 0.2);
    // First corners stay those of the grid faces: only the winding turns.
    EXPECT_EQ(b.indices[0], 0);
    EXPECT_EQ(b.indices[1], 29);
    EXPECT_EQ(b.indices[2], 30);
    EXPECT_EQ(b.indices[3], 1);
}

TEST(TrapezoidWall, FiveWallsPlacedAlongX) {
    const GeneratedMesh m(MeshRow::TrapezoidWall);
    ASSERT_EQ(m.vertices(), 5 * kWallVertices);
    struct Span {
        float x0, x1, z0, z1;
    };
    const Span spans[5] = {
        {-2.8f - 11, 2 - 11, 0, 6},
        {-2.8f - 5.5f, 2 - 5.5f, 0, 6},
        {-2, 3, 0, 6},
        {-2.8f + 9, 3 + 9, 0, 6},
        {0, 1.7f, 0, 4},  // a quarter turn: x from the footprint's z, z from 2 - x
    };
    for (int32_t k = 0; k < 5; ++k) {
        const Box b = m.partBounds(kWallVertices * k, kWallVertices);
        // The corner arcs cut slanted corners by up to the edge radius.
        EXPECT_NEAR(b.min.x, spans[k].x0, kR) << k;
        EXPECT_NEAR(b.max.x, spans[k].x1, kR) << k;
        EXPECT_NEAR(b.min.z, spans[k].z0, kR) << k;
        EXPECT_NEAR(b.max.z, spans[k].z1, kR) << k;
        EXPECT_NEAR(b.max.y, kH, 1e-5f) << k;
    }
    EXPECT_GT(signedVolume(*m.builder), 0.0);
}

TEST(BevelledPatch, InnerCellCountsRoundTheProductFirst) {
    const struct {
        float size;
        int32_t cells;
    } cases[] = {{3, 31}, {3.5f, 36}, {6.7f, 68}, {10, 101}, {30, 301}, {50, 501}};
    for (const auto& c : cases) EXPECT_EQ(bevelledPatchCells(c.size), c.cells) << c.size;
}

TEST(BevelledPatch, FlatInsideAndBevelledDownAtTheBorder) {
    // Patches are built directly in a recipe-sized builder: their index lists outgrow a scratch one.
    MeshBuilder b(kRecipeCapacity);
    makeBevelledPatch(b, 3.0f, 30.0f);
    ASSERT_EQ(b.positions.count, (31 + 30 + 1) * 332);
    ASSERT_EQ(b.indices.count, 4 * 61 * 331);
    Box box{b.positions[0], b.positions[0]};
    int32_t flat = 0;
    for (int32_t i = 0; i < 332; ++i) {
        for (int32_t j = 0; j < 62; ++j) {
            const Vec3 p = b.positions[62 * i + j];
            extend(box, p);
            const bool innerX = j >= 15 && j <= 46;
            const bool innerZ = i >= 15 && i <= 316;
            if (j == 0 || j == 61) {
                EXPECT_NEAR(p.y, -kPatchBevel, 1e-6f) << i << "," << j;  // the very edge
            } else if (i == 0 || i == 331) {
                EXPECT_NEAR(p.y, -kPatchBevel, 1e-6f) << i << "," << j;
            }
            if (innerX && innerZ) {
                EXPECT_EQ(p.y, 0.0f) << i << "," << j;
                // The quarter turn that lays the grid down rounds unit coordinates by a step.
                EXPECT_GE(p.x, -1e-6f);
                EXPECT_LE(p.x, 3.0f + 1e-6f);
                ++flat;
            } else {
                EXPECT_LT(p.y, 0.0f) << i << "," << j;
            }
        }
    }
    EXPECT_EQ(flat, 32 * 302);
    EXPECT_NEAR(box.min.x, -kPatchBevel, 1e-6f);
    EXPECT_NEAR(box.max.x, 3.0f + kPatchBevel, 1e-6f);
    EXPECT_NEAR(box.min.z, -kPatchBevel, 1e-5f);
    EXPECT_NEAR(box.max.z, 30.0f + kPatchBevel, 1e-5f);
}

TEST(GroundPatches, ReliefMovesOnlyHeights) {
    const struct {
        MeshRow row;
        float width;
        float lowest, highest;  // relief bounds: asphalt only dips below its 2 cm crown
    } cases[] = {{MeshRow::AsphaltGroundPatch, 3.0f, -0.3f, 0.02f},
                 {MeshRow::LeftDirtGroundPatch, 6.7f, -0.3f, 0.3f},
                 {MeshRow::RightDirtGroundPatch, 3.5f, -0.3f, 0.3f}};
    MeshBuilder flat(kRecipeCapacity);
    for (const auto& c : cases) {
        const GeneratedMesh m(c.row);
        makeBevelledPatch(flat, c.width, 30.0f);
        ASSERT_EQ(m.vertices(), flat.positions.count);
        float lo = 1.0f, hi = -1.0f;
        for (int32_t v = 0; v < m.vertices(); ++v) {
            const Vec3 p = m.position(v);
            ASSERT_EQ(p.x, flat.positions[v].x);
            ASSERT_EQ(p.z, flat.positions[v].z);
            const float relief = p.y - flat.positions[v].y;
            lo = std::fmin(lo, relief);
            hi = std::fmax(hi, relief);
        }
        EXPECT_GE(lo, c.lowest) << meshRecipe(c.row).name;
        EXPECT_LE(hi, c.highest + 1e-6f) << meshRecipe(c.row).name;
        EXPECT_GT(hi - lo, 0.01f) << meshRecipe(c.row).name;  // there is relief
    }
}

TEST(GroundPatches, AsphaltCrownIsTwoCentimetresAlongTheMiddle) {
    const GeneratedMesh m(MeshRow::AsphaltGroundPatch);
    // Inner vertices: the crown minus the squared noise, so never above the crown.
    int32_t nearCrest = 0;
    for (int32_t v = 0; v < m.vertices(); ++v) {
        const Vec3 p = m.position(v);
        if (p.x < 0.0f || p.x > 3.0f || p.z < 0.0f || p.z > 30.0f) continue;
        const float across = p.x * 0.6666667f - 1.0f;
        const float crown = 0.02f * (1.0f - across * across);
        EXPECT_LE(p.y, crown + 1e-7f) << v;
        if (p.y > 0.019f) ++nearCrest;
    }
    EXPECT_GT(nearCrest, 0);
}

TEST(SkateParkGround, PitInsideARimAtGroundLevel) {
    const GeneratedMesh m(MeshRow::SkateParkGround);
    ASSERT_EQ(m.vertices(), 72);
    EXPECT_NEAR(m.bounds.min.x, -17.5f, kEps);
    EXPECT_NEAR(m.bounds.max.x, 17.5f, kEps);
    EXPECT_NEAR(m.bounds.min.z, -17.5f, kEps);
    EXPECT_NEAR(m.bounds.max.z, 17.5f, kEps);
    EXPECT_NEAR(m.bounds.min.y, -1.001f, kEps);
    EXPECT_NEAR(m.bounds.max.y, 0.0f, kEps);
    const Box floor = m.partBounds(0, 8);
    EXPECT_NEAR(floor.min.y, -1.001f, kEps);
    EXPECT_NEAR(floor.max.y, -1.0f, kEps);
    const Box wallX15 = m.partBounds(16, 8);
    EXPECT_NEAR(wallX15.min.x, 14.999f, kEps);
    EXPECT_NEAR(wallX15.max.x, 15.0f, kEps);
    for (int32_t k = 5; k < 9; ++k) {
        const Box rim = m.partBounds(8 * k, 8);
        EXPECT_NEAR(rim.max.y, 0.0f, kEps) << k;
        EXPECT_NEAR(rim.min.y, -0.001f, kEps) << k;
    }
}

TEST(WhiteStrip, ThinWavyStripAlongZ) {
    const GeneratedMesh m(MeshRow::WhiteStrip);
    ASSERT_EQ(m.vertices(), 130);
    EXPECT_NEAR(m.bounds.min.x, -0.075f, kEps);
    EXPECT_NEAR(m.bounds.max.x, 0.075f, kEps);
    EXPECT_NEAR(m.bounds.min.z, -30.0f, kEps);
    EXPECT_NEAR(m.bounds.max.z, -10.0f, kEps);
    for (int32_t v = 0; v < m.vertices(); ++v) {
        const Vec3 p = m.position(v);
        EXPECT_NEAR(p.y, 0.008f * std::sin(2.0f * p.z), 1e-6f) << v;
    }
}

}  // namespace

}  // namespace velorin
