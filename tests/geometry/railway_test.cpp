#include <gtest/gtest.h>

#include <cmath>

#include "generated_mesh.h"
#include "geometry/generators/bevelled_patch.h"
#include "geometry/generators/generators.h"
#include "math/hash.h"

namespace velorin {

// Fence (26), road embankment (27), pedestrian figure (28), dirt patch (29) and catenary mast (30).

namespace {

TEST(HashedUnit, IsTheSecondOrderHashOfTheIntegerOverTwoToThe32) {
    for (int32_t n : {0, 1, 119, 120, 239, -1}) {
        const float r = hashedUnit(n);
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, 1.0f);
        EXPECT_EQ(r, static_cast<float>(hashInt(n)) * 0x1p-32f) << n;
    }
    EXPECT_NE(hashedUnit(0), hashedUnit(120));
    // The float conversion could round a hash just below 2^32 up to 1; none of the fence's does.
    for (int32_t n = 0; n < 240; ++n) EXPECT_LT(hashedUnit(n), 1.0f) << n;
}

TEST(Fence, OneHundredTwentyPicketsAlongThirtyMetresEachWay) {
    const GeneratedMesh m(MeshRow::Fence);
    ASSERT_EQ(m.vertices(), 120 * 8);
    for (int32_t i = 0; i < 120; ++i) {
        Vec3 centre;
        for (int32_t v = 8 * i; v < 8 * i + 8; ++v) centre += m.position(v);
        centre *= 0.125f;
        const float a = hashedUnit(i) - 0.5f;
        // The turn and the lean pivot on the picket's centre line, so its centre keeps the offset
        // along the line.
        EXPECT_NEAR(centre.z, (static_cast<float>(i) / 119.0f - 0.5f) * 60.0f + 0.1f * a, 1e-4f) << i;
        // Across the line: the offset 0.16 c plus the lean of the half-height centre about z.
        const float c = hashedUnit(i + 120) - 0.5f;
        const float halfHeight = 0.5f * (1.7f + 0.2f * a);
        EXPECT_NEAR(centre.x, 0.16f * c - halfHeight * std::sin(0.1047198f * c), 1e-5f) << i;
        EXPECT_NEAR(centre.y, halfHeight * std::cos(0.1047198f * c), 1e-5f) << i;
        const Box b = m.partBounds(8 * i, 8);
        EXPECT_NEAR(b.min.y, 0.0f, 0.02f) << i;  // the lean lifts one foot edge a little
        EXPECT_GT(b.max.y, 1.6f * std::cos(0.1047198f * 0.5f) - 1e-4f) << i;
        EXPECT_LT(b.max.y, 1.8f + 0.05f * std::sin(0.1047198f * 0.5f) + 1e-4f) << i;
    }
    EXPECT_NEAR(m.bounds.min.z, -30.0f, 0.3f);
    EXPECT_NEAR(m.bounds.max.z, 30.0f, 0.3f);
}

TEST(RoadEmbankment, TrackEdgeSitsFiveCentimetresDown) {
    for (float z : {0.0f, -0.5f, -17.3f, -63.0f, -100.0f}) {
        EXPECT_FLOAT_EQ(roadEmbankmentHeight(0.0f, z), -0.05f) << z;
    }
    const GeneratedMesh m(MeshRow::RoadEmbankment);
    ASSERT_EQ(m.vertices(), 151601);
    ASSERT_EQ(m.faces(), 150000);
    // Vertex (row i, column j) is 101 i + j: x = 6 j / 100 before the wander, z = -100 i / 1500.
    for (int32_t i = 0; i <= 1500; ++i) {
        const Vec3 edge = m.position(101 * i);
        EXPECT_NEAR(edge.y, -0.05f, 1e-6f) << i;
        EXPECT_NEAR(edge.z, -100.0f * static_cast<float>(i) / 1500.0f, 1e-4f) << i;
    }
}

TEST(RoadEmbankment, BankRisesAwayFromTheTrackAndWandersSideways) {
    const GeneratedMesh m(MeshRow::RoadEmbankment);
    float farMean = 0.0f, nearMean = 0.0f, wander = 0.0f;
    for (int32_t i = 0; i <= 1500; ++i) {
        farMean += m.position(101 * i + 100).y;
        nearMean += m.position(101 * i + 10).y;
        for (int32_t j = 0; j <= 100; j += 10) {
            const Vec3 p = m.position(101 * i + j);
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            wander = std::fmax(wander, std::fabs(p.x - 6.0f * static_cast<float>(j) / 100.0f));
        }
    }
    farMean /= 1501.0f;
    nearMean /= 1501.0f;
    // At x = 6 the profile terms give 0.8 + 0.2 + 0.025 + 0.025; the noise averages out.
    EXPECT_NEAR(farMean, 1.05f, 0.2f);
    EXPECT_LT(nearMean, 0.3f);
    EXPECT_GT(wander, 0.01f);
    EXPECT_LT(wander, 0.4f);
    EXPECT_NEAR(m.bounds.min.z, -100.0f, 1e-4f);
    EXPECT_NEAR(m.bounds.max.z, 0.0f, 1e-4f);
}

TEST(PedestrianFigure, BodyHeadLegsAndOneArm) {
    const GeneratedMesh m(MeshRow::PedestrianFigure);
    ASSERT_EQ(m.vertices(), 298);
    // Blocks: body 26, head 98, two legs and the arm 58 each.
    const Box body = m.partBounds(0, 26);
    const Box head = m.partBounds(26, 98);
    const Box leftLeg = m.partBounds(124, 58);
    const Box rightLeg = m.partBounds(182, 58);
    const Box arm = m.partBounds(240, 58);
    // Subdivision rounds the boxes inwards, but the face points keep each face's plane, so the
    // extents are those of the cages.
    constexpr float kTol = 1e-5f;
    EXPECT_NEAR(body.min.y, 0.8f - 0.08f, kTol);
    EXPECT_NEAR(body.max.y, 0.8f + 0.72f, kTol);
    EXPECT_NEAR(body.max.x, 0.3f, kTol);
    EXPECT_NEAR(body.max.z, 0.175f, kTol);
    // The head, subdivided twice, pulls in from its cage on every side alike.
    EXPECT_GT(head.min.y, 1.5f);
    EXPECT_LT(head.max.y, 1.75f);
    EXPECT_NEAR(0.5f * (head.min.y + head.max.y), 1.625f, kTol);
    EXPECT_GT(head.max.y - head.min.y, 0.2f);
    EXPECT_NEAR(leftLeg.min.y, 0.0f, kTol);
    EXPECT_NEAR(leftLeg.max.y, 0.8f, kTol);
    EXPECT_NEAR(0.5f * (leftLeg.min.x + leftLeg.max.x), 0.1f, 1e-5f);
    EXPECT_NEAR(0.5f * (rightLeg.min.x + rightLeg.max.x), -0.1f, 1e-5f);
    // The arm is the leg at half size, on the +x side.
    EXPECT_NEAR(arm.max.x - arm.min.x, 0.5f * (leftLeg.max.x - leftLeg.min.x), 1e-5f);
    EXPECT_NEAR(arm.max.y - arm.min.y, 0.5f * (leftLeg.max.y - leftLeg.min.y), 1e-5f);
    EXPECT_NEAR(0.5f * (arm.min.x + arm.max.x), 0.26f, 1e-5f);
    EXPECT_NEAR(arm.min.y, 0.58f, kTol);
}

TEST(DirtPatch, TenByFiftyPatchWithReliefOnly) {
    const GeneratedMesh m(MeshRow::DirtPatch);
    MeshBuilder flat(kRecipeCapacity);
    makeBevelledPatch(flat, 10.0f, 50.0f);
    ASSERT_EQ(m.vertices(), flat.positions.count);
    ASSERT_EQ(m.vertices(), 132 * 532);
    float lo = 1.0f, hi = -1.0f;
    for (int32_t v = 0; v < m.vertices(); ++v) {
        ASSERT_EQ(m.position(v).x, flat.positions[v].x);
        ASSERT_EQ(m.position(v).z, flat.positions[v].z);
        const float relief = m.position(v).y - flat.positions[v].y;
        lo = std::fmin(lo, relief);
        hi = std::fmax(hi, relief);
    }
    EXPECT_GT(hi - lo, 0.05f);
    EXPECT_LT(hi - lo, 0.6f);
    EXPECT_NEAR(m.bounds.min.x, -0.05f, 1e-5f);
    EXPECT_NEAR(m.bounds.max.x, 10.05f, 1e-5f);
    EXPECT_NEAR(m.bounds.min.z, -0.05f, 1e-4f);
    EXPECT_NEAR(m.bounds.max.z, 50.05f, 1e-4f);
}

TEST(CatenaryMast, MastWithTwoArmsAcrossAndTwoAlongTheTrack) {
    const GeneratedMesh m(MeshRow::CatenaryMast);
    ASSERT_EQ(m.vertices(), 24 + 4 * 175);
    const Box mast = m.partBounds(0, 24);
    EXPECT_NEAR(mast.min.y, 0.0f, 1e-6f);
    EXPECT_NEAR(mast.max.y, 6.0f, 1e-5f);
    EXPECT_NEAR(mast.max.x, 0.3f, 1e-6f);
    EXPECT_NEAR(mast.max.z, 0.3f, 1e-6f);
    const float heights[4] = {5.0f, 4.2f, 5.0f, 4.2f};
    for (int32_t k = 0; k < 4; ++k) {
        const Box arm = m.partBounds(24 + 175 * k, 175);
        EXPECT_NEAR(0.5f * (arm.min.y + arm.max.y), heights[k], 1e-5f) << k;
        // The closed drum's profile spline overshoots its rim and its ends a little (the ends ten
        // times enlarged here), by the same amount at both ends.
        EXPECT_GE(arm.max.y - arm.min.y, 0.1f - 1e-5f) << k;
        EXPECT_LT(arm.max.y - arm.min.y, 0.115f) << k;
        if (k < 2) {
            EXPECT_NEAR(arm.min.z, -10.2f, 0.75f) << k;
            EXPECT_NEAR(arm.max.z, -0.2f, 0.75f) << k;
            EXPECT_NEAR(0.5f * (arm.min.x + arm.max.x), 0.2f, 1e-5f) << k;
            EXPECT_NEAR(0.5f * (arm.min.z + arm.max.z), -5.2f, 1e-4f) << k;
        } else {
            EXPECT_NEAR(arm.min.x, 0.2f, 0.75f) << k;
            EXPECT_NEAR(arm.max.x, 10.2f, 0.75f) << k;
            EXPECT_NEAR(0.5f * (arm.min.z + arm.max.z), -0.2f, 1e-5f) << k;
            EXPECT_NEAR(0.5f * (arm.min.x + arm.max.x), 5.2f, 1e-4f) << k;
        }
    }
}

}  // namespace

}  // namespace velorin
