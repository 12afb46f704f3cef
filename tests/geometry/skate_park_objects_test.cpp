#include <gtest/gtest.h>

#include <cmath>

#include "generated_mesh.h"
#include "geometry/generators/generators.h"

namespace velorin {

// Half-pipe platform (2), half-pipe fence (3), ramp complex (7), trash can (8), bench (9) and the
// skate-park guard rail (14). Parts are appended in a fixed order, so each occupies a known block of
// vertices: boxes 24, tube and drum grids 25 x 5 = 125.

namespace {

constexpr float kEps = 1e-5f;

void expectBox(const Box& box, Vec3 lo, Vec3 hi, float tolerance) {
    EXPECT_NEAR(box.min.x, lo.x, tolerance);
    EXPECT_NEAR(box.min.y, lo.y, tolerance);
    EXPECT_NEAR(box.min.z, lo.z, tolerance);
    EXPECT_NEAR(box.max.x, hi.x, tolerance);
    EXPECT_NEAR(box.max.y, hi.y, tolerance);
    EXPECT_NEAR(box.max.z, hi.z, tolerance);
}

// Largest distance of a block's vertices from the line through `centre` along y.
float maxRadiusAboutY(const GeneratedMesh& m, int32_t first, int32_t count, float cx, float cz) {
    float r = 0.0f;
    for (int32_t v = first; v < first + count; ++v) {
        const Vec3 p = m.position(v);
        r = std::fmax(r, radiusAboutY(Vec3{p.x - cx, 0, p.z - cz}));
    }
    return r;
}

TEST(HalfPipePlatform, RampHeightFunctionStartsFlushWithTheDeck) {
    for (float z : {-1.2f, 0.0f, 1.2f}) EXPECT_EQ(halfPipeRampHeight(2.5f, z), 1.8f) << z;
    EXPECT_NEAR(halfPipeRampHeight(5.6f, 0.0f), 1.8f * std::pow(0.225f, 4.0f), 1e-6f);
    EXPECT_EQ(halfPipeRampHeight(2.4f, 0.0f), 0.0f);   // under the deck
    EXPECT_EQ(halfPipeRampHeight(6.6f, 0.0f), 0.0f);   // past the run-out
    EXPECT_EQ(halfPipeRampHeight(3.0f, 1.25f), 0.0f);  // the far row stays flat
}

TEST(HalfPipePlatform, DeckBlockAndRampSheetVertices) {
    const GeneratedMesh m(MeshRow::HalfPipePlatform);
    expectBox(m.partBounds(0, 24), {0.9f, 0, -1.25f}, {2.5f, 1.8f, 1.25f}, kEps);
    // Sheet vertex (row i, column j) is 24 + 49 i + j, at x = 1.6 + 4 j / 48 and z = 1.25 - 2.5 i / 48.
    const float runOut = 1.8f * std::pow(0.225f, 4.0f);
    float highest = 0.0f;
    for (int32_t i = 0; i <= 48; ++i) {
        for (int32_t j = 0; j <= 48; ++j) {
            const Vec3 p = m.position(24 + 49 * i + j);
            ASSERT_NEAR(p.x, 1.6f + 4.0f * static_cast<float>(j) / 48.0f, kEps);
            ASSERT_NEAR(p.z, 1.25f - 2.5f * static_cast<float>(i) / 48.0f, kEps);
            if (i == 0 || p.x < 2.5f) {
                EXPECT_NEAR(p.y, 0.0f, 1e-6f) << i << "," << j;
            } else if (j == 48) {
                EXPECT_NEAR(p.y, runOut, 1e-6f) << i;
            }
            highest = std::fmax(highest, p.y);
        }
    }
    // The column nearest the deck's edge (x = 2.517) is just below the deck's height.
    EXPECT_LT(highest, 1.8f);
    EXPECT_GT(highest, 1.75f);
}

TEST(RampComplex, WedgeFallsToTheGroundAtItsFarEnd) {
    const GeneratedMesh m(MeshRow::RampComplex);
    expectBox(m.partBounds(0, 24), {-1.25f, 0, -0.65f}, {1.25f, 1.5f, 0.65f}, kEps);
    int32_t farEnd = 0, nearEnd = 0;
    for (int32_t v = 24; v < 48; ++v) {
        const Vec3 p = m.position(v);
        if (std::fabs(p.z - 4.25f) < kEps) {
            EXPECT_EQ(p.y, 0.0f) << v;  // top and bottom meet exactly
            ++farEnd;
        } else if (p.y > 0.0f) {
            EXPECT_NEAR(p.y, 1.5f, kEps) << v;
            ++nearEnd;
        }
    }
    EXPECT_EQ(farEnd, 12);  // the z = 1 face (4) and two corners of each of its four neighbours
    EXPECT_EQ(nearEnd, 6);  // top corners at z = 0.65: two of the top face, two of the z = 0 face, one each side
}

TEST(RampComplex, ConcaveRampRunsFromTheBlockTopToTheGround) {
    EXPECT_NEAR(rampComplexRampHeight(1.25f, 0.0f), 1.5f, 1e-6f);
    EXPECT_NEAR(rampComplexRampHeight(1.25f + 1.8f, 0.0f), 1.5f * 0.25f, 1e-5f);
    // At the far edge the base of the square rounds to (or just below) zero: never NaN.
    const float edge = rampComplexRampHeight(4.85f, 0.0f);
    EXPECT_FALSE(std::isnan(edge));
    EXPECT_NEAR(edge, 0.0f, 1e-6f);
    EXPECT_EQ(rampComplexRampHeight(2.0f, 0.65f), 0.0f);

    const GeneratedMesh m(MeshRow::RampComplex);
    // Sheet: 33 columns over x 1.25 .. 4.85, 17 rows over z 0.65 .. -0.65, from vertex 48.
    for (int32_t i = 1; i <= 16; ++i) {
        EXPECT_NEAR(m.position(48 + 33 * i).y, 1.5f, 1e-5f) << i;
        const Vec3 far = m.position(48 + 33 * i + 32);
        EXPECT_NEAR(far.x, 4.85f, kEps);
        EXPECT_NEAR(far.y, 0.0f, 1e-6f) << i;
    }
    for (int32_t j = 0; j <= 32; ++j) EXPECT_NEAR(m.position(48 + j).y, 0.0f, 1e-6f) << j;  // z = 0.65
}

TEST(HalfPipeFence, FivePostsAndOneRail) {
    const GeneratedMesh m(MeshRow::HalfPipeFence);
    ASSERT_EQ(m.vertices(), 6 * 125);
    for (int32_t i = 0; i < 5; ++i) {
        const float x = 0.35f * static_cast<float>(i);
        const float radius = (i == 0 || i == 4) ? 0.03f : 0.015f;
        const Box b = m.partBounds(125 * i, 125);
        EXPECT_NEAR(b.min.y, 0.0f, kEps);
        EXPECT_NEAR(b.max.y, 1.0f, kEps);
        EXPECT_NEAR(maxRadiusAboutY(m, 125 * i, 125, x, 0), radius, 1e-6f) << i;
    }
    const Box rail = m.partBounds(625, 125);
    EXPECT_NEAR(rail.min.x, 0.0f, kEps);
    EXPECT_NEAR(rail.max.x, 1.4f, kEps);
    for (int32_t v = 625; v < 750; ++v) {
        const Vec3 p = m.position(v);
        EXPECT_NEAR(radiusAboutX(Vec3{p.x, p.y - 1.0f, p.z}), 0.015f, 1e-6f) << v;
    }
}

TEST(SkateParkGuardRail, PipeAndFlangeAlongX) {
    const GeneratedMesh m(MeshRow::SkateParkGuardRail);
    ASSERT_EQ(m.vertices(), 250);
    const Box pipe = m.partBounds(0, 125);
    EXPECT_NEAR(pipe.min.x, 1.0f, kEps);
    EXPECT_NEAR(pipe.max.x, 3.0f, kEps);
    for (int32_t v = 0; v < 125; ++v) EXPECT_NEAR(radiusAboutX(m.position(v)), 0.0225f, 1e-6f) << v;
    // The drum's profile spline overshoots its keys a little, in length as in radius.
    const Box flange = m.partBounds(125, 125);
    EXPECT_NEAR(flange.min.x, 1.0f, 4e-3f);
    EXPECT_NEAR(flange.max.x, 1.04f, 4e-3f);
    float radius = 0.0f;
    for (int32_t v = 125; v < 250; ++v) radius = std::fmax(radius, radiusAboutX(m.position(v)));
    EXPECT_GE(radius, 0.08f - kEps);
    EXPECT_LT(radius, 0.09f);
}

TEST(TrashCan, PostsBodyAndLid) {
    const GeneratedMesh m(MeshRow::TrashCan);
    ASSERT_EQ(m.vertices(), 550);
    for (int32_t k = 0; k < 2; ++k) {
        const float x = k == 0 ? -0.26f : 0.26f;
        const Box post = m.partBounds(125 * k, 125);
        EXPECT_NEAR(post.min.y, 0.0f, kEps);
        EXPECT_NEAR(post.max.y, 1.1f, kEps);
        EXPECT_NEAR(maxRadiusAboutY(m, 125 * k, 125, x, 0), 0.025f, 1e-6f);
    }
    const Box body = m.partBounds(250, 175);
    EXPECT_NEAR(body.min.y, 0.28f, 5e-3f);  // the rounded bottom's spline dips a little
    EXPECT_NEAR(body.max.y, 0.9f, 1e-3f);
    EXPECT_NEAR(maxRadiusAboutY(m, 250, 175, 0, 0), 0.19f, 2e-3f);
    const Box lid = m.partBounds(425, 125);
    EXPECT_NEAR(lid.min.y, 1.07f, 1e-3f);
    EXPECT_NEAR(lid.max.y, 1.13f, 1e-3f);
    EXPECT_NEAR(maxRadiusAboutY(m, 425, 125, 0, 0), 0.21f, 5e-3f);
}

TEST(Bench, TwoLegsAndTwoPlanksTiltedApart) {
    const GeneratedMesh m(MeshRow::Bench);
    ASSERT_EQ(m.vertices(), 398);
    for (int32_t k = 0; k < 2; ++k) {
        const float x = k == 0 ? -0.75f : 0.75f;
        const Box leg = m.partBounds(175 * k, 175);
        EXPECT_NEAR(leg.min.y, 0.0f, 3e-3f);
        EXPECT_NEAR(leg.max.y, 0.35f, 1e-3f);
        EXPECT_NEAR(maxRadiusAboutY(m, 175 * k, 175, x, 0), 0.04f, 1e-3f);
    }
    const Box front = m.partBounds(350, 24);
    const Box back = m.partBounds(374, 24);
    // The planks mirror each other across z = 0; each is raised at its outer edge.
    EXPECT_NEAR(front.min.x, -1.0f, kEps);
    EXPECT_NEAR(front.max.x, 1.0f, kEps);
    EXPECT_NEAR(back.min.z, -front.max.z, kEps);
    EXPECT_NEAR(back.max.z, -front.min.z, kEps);
    EXPECT_NEAR(back.min.y, front.min.y, kEps);
    EXPECT_NEAR(back.max.y, front.max.y, kEps);
    EXPECT_NEAR(front.max.y, 0.39f * std::cos(0.1f) + 0.5f * std::sin(0.1f), 1e-5f);
}

}  // namespace

}  // namespace velorin
