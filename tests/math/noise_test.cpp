#include "math/noise.h"
#include "math/hash.h"
#include "math/rng.h"

#include <gtest/gtest.h>

#include <cstring>

namespace velorin {

TEST(Rng, FirstOutputsFromSeedZero) {
    Rng rng;
    rng.seed(0);
    EXPECT_EQ(rng.next(), 38);
    EXPECT_EQ(rng.state, 2531011);
    EXPECT_EQ(rng.next(), 7719);
    EXPECT_EQ(rng.next(), 21238);
}

TEST(Rng, NextFloatReachesOne) {
    // Search a seed whose next output is 32767 and check the float is exactly 1.
    Rng probe;
    for (int32_t s = 0;; ++s) {
        probe.seed(s);
        Rng copy = probe;
        if (copy.next() == 32767) {
            EXPECT_EQ(probe.nextFloat(), 1.0f);
            break;
        }
    }
    Rng zero;
    zero.seed(0);
    EXPECT_EQ(zero.nextFloat(), 38.0f * (1.0f / 32767.0f));
}

TEST(Hash, EmptyInputsGiveTheOffset) {
    EXPECT_EQ(hashBytes("", 0), 0x811C9DC5u);
    EXPECT_EQ(hashName(""), 0x811C9DC5u);
}

TEST(Hash, KnownValues) {
    // FNV-1a of "a" is a published test vector.
    EXPECT_EQ(hashBytes("a", 1), 0xE40C292Cu);
    // hashName multiplies each byte by 255 before mixing: 'a' * 255 = 0x609F.
    EXPECT_EQ(hashName("a"), (0x811C9DC5u ^ 0x609Fu) * 16777619u);
    uint32_t inner = hashBytes("abc", 3);
    unsigned char le[4] = {static_cast<unsigned char>(inner), static_cast<unsigned char>(inner >> 8),
                           static_cast<unsigned char>(inner >> 16), static_cast<unsigned char>(inner >> 24)};
    EXPECT_EQ(hashBytes2("abc", 3), hashBytes(le, 4));
    int32_t seven = 7;
    EXPECT_EQ(hashInt(7), hashBytes2(&seven, 4));
    float cell[2] = {3.0f, 4.0f};
    EXPECT_EQ(hashCell({3.0f, 4.0f}), hashBytes2(cell, 8));
    // Pinned so the demo's content cannot drift silently.
    EXPECT_EQ(hashName("cs_from_vs"), 0xCBC2F240u);
    EXPECT_EQ(hashInt(12345), 0xCB02B2AAu);
}

TEST(Hash, HashToUnitIsInTheUnitInterval) {
    for (int i = 0; i < 1000; ++i) {
        float u = hashToUnit(static_cast<float>(i) * 0.37f);
        EXPECT_GE(u, 0.0f);
        EXPECT_LE(u, 1.0f);
    }
    EXPECT_NE(hashToUnit(Vec3{1, 2, 3}), hashToUnit(Vec3{1, 2, 4}));
}

TEST(Permutation, IsAShuffleWithNoFixedPoints) {
    bool seen[256] = {};
    for (int i = 0; i < 256; ++i) {
        int p = perm(i);
        ASSERT_GE(p, 0);
        ASSERT_LT(p, 256);
        EXPECT_FALSE(seen[p]);
        seen[p] = true;
    }
    EXPECT_EQ(perm(256), perm(0));
    EXPECT_EQ(perm(-1), perm(255));
    // Index 255 is swapped only once, with entry nextMod(255) = 38 of the seed-0 generator, and
    // index 254 then takes entry 7719 mod 254 = 99.
    EXPECT_EQ(perm(255), 38);
    EXPECT_EQ(perm(254), 99);
    // Pinned first entries.
    const int expected[8] = {23, 183, 240, 50, 63, 150, 201, 131};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(perm(i), expected[i]) << i;
}

TEST(GradientNoise, VanishesOnLatticePointsAndTiles) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(gradientNoise({float(x), float(y)}, 8.0f), 0.0f);
    const float period = 5.0f;
    for (float y = 0.13f; y < 5.0f; y += 0.71f)
        for (float x = 0.07f; x < 5.0f; x += 0.53f)
            EXPECT_NEAR(gradientNoise({x + period, y}, period), gradientNoise({x, y}, period), 2e-6f);
}

TEST(GradientNoise, PinnedValues) {
    EXPECT_FLOAT_EQ(gradientNoise({0.5f, 0.5f}, 16.0f), 0.353553385f);
    EXPECT_FLOAT_EQ(gradientNoise({3.25f, 7.75f}, 16.0f), -0.328320563f);
    // Negative coordinates follow the literal wrap.
    EXPECT_FLOAT_EQ(gradientNoise({-12.3f, 4.6f}, 5.0f), -0.699784577f);
}

TEST(FractalNoise, OctaveSum) {
    EXPECT_EQ(fractalNoise({0.3f, 0.7f}, 0, 5.0f, 0.4f, 0.6f), 0.0f);
    // The normaliser starts at 1e-5 and is damped by the gain like the sum.
    Vec2 p = {0.3f, 0.7f};
    EXPECT_FLOAT_EQ(fractalNoise(p, 1, 3.0f, 2.0f, 0.5f), gradientNoise(p * 3.0f, 3.0f) / (0.00001f * 0.5f + 1.0f));
    float two = (gradientNoise(p * 3.0f, 3.0f) * 0.5f + gradientNoise(p * 6.0f, 6.0f)) /
                ((0.00001f * 0.5f + 1.0f) * 0.5f + 1.0f);
    EXPECT_FLOAT_EQ(fractalNoise(p, 2, 3.0f, 2.0f, 0.5f), two);
    EXPECT_FLOAT_EQ(fractalNoise({0.41f, 0.29f}, 4, 5.0f, 0.4f, 0.6f), 0.203447118f);
}

TEST(CellNoise, DistancesAreSortedAndZeroOnAFeaturePoint) {
    CellSample s = cellNoise({2.3f, 5.6f}, 10.0f, 2.0f);
    EXPECT_LE(s.f1, s.f2);
    EXPECT_LE(s.f2, s.f3);
    EXPECT_LE(s.f3, s.f4);
    EXPECT_NE(s.nearestCellHash, 0u);

    // Rebuild the feature point of cell (4, 6) and sample exactly there.
    Vec2 w = {4.0f, 6.0f};
    Rng rng;
    rng.seed(static_cast<int32_t>(hashCell(w)));
    Vec2 feature;
    feature.x = 4.0f + rng.nextFloat();
    feature.y = 6.0f + rng.nextFloat();
    CellSample on = cellNoise(feature, 10.0f, 2.5f);
    EXPECT_EQ(on.f1, 0.0f);
    EXPECT_EQ(on.nearestCellHash, hashCell(w));
}

TEST(CellNoise, MetricBlendsChebyshevAndManhattan) {
    Vec2 p = {1.37f, 2.91f};
    CellSample cheb = cellNoise(p, 8.0f, 2.0f), manh = cellNoise(p, 8.0f, 3.0f);
    EXPECT_LE(cheb.f1, manh.f1);
    EXPECT_FLOAT_EQ(cellNoise(p, 8.0f, 2.5f).f1, 0.820553541f);
    EXPECT_FLOAT_EQ(cellValue({0.123f, 0.456f}), 0.468726635f);
}

}  // namespace velorin
