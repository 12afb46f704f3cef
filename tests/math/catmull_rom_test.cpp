/*
 * Pins the Catmull-Rom weights computed two ways, all four at once and one by index, then the
 * interpolation of whole rows. Rows hands a flat vector to evaluateCatmullRomRows through two
 * callbacks, one for a row's parameter and one for its k-th component. The expected row values are
 * worked by hand from the weights at s = 0.5 and s = 0.25 that the first test fixes.
 */
#include "math/catmull_rom.h"

#include <gtest/gtest.h>

#include <vector>

namespace velorin {

namespace {

TEST(CatmullRomWeights, ExactAtTheEndsAndKnownInBetween) {
    struct Case {
        float s;
        float w[4];
    };
    const Case cases[] = {
        {0.0f, {0.0f, 1.0f, 0.0f, 0.0f}},
        {1.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
        {0.5f, {-1.0f / 16, 9.0f / 16, 9.0f / 16, -1.0f / 16}},
        {0.25f, {-9.0f / 128, 111.0f / 128, 29.0f / 128, -3.0f / 128}},
    };
    // Powers of two: both orders of evaluation are exact here.
    for (const Case& c : cases) {
        float w[4];
        catmullRomWeights(c.s, w);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(w[k], c.w[k]) << "s " << c.s << " weight " << k;
            EXPECT_EQ(catmullRomTermWeight(k, c.s), c.w[k]) << "s " << c.s << " weight " << k;
        }
    }
}

TEST(CatmullRomWeights, BothOrdersAreOnePolynomialSummingToOne) {
    for (int i = 0; i <= 97; ++i) {
        // Dividing by 97 rounds, unlike the exact quarters above, so the two evaluation orders may
        // differ in the last bits and need a tolerance. Both ends, 0 and 1, are included.
        const float s = static_cast<float>(i) / 97.0f;
        float w[4];
        catmullRomWeights(s, w);
        EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], 1.0f, 1e-6f) << s;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(catmullRomTermWeight(k, s), w[k], 1e-6f) << s << " weight " << k;
    }
}

// Rows of (parameter, a, b) at uneven spacing.
struct Rows {
    std::vector<float> data;
    int count() const { return static_cast<int>(data.size() / 3); }
    // Each row has two components after its parameter, so n must not exceed 2 and out needs room
    // for n floats.
    void evaluate(float x, int n, float* out) const {
        evaluateCatmullRomRows(
            count(), x, n, [this](int32_t i) { return data[3 * i]; },
            [this](int32_t i, int32_t k) { return data[3 * i + 1 + k]; }, out);
    }
};

TEST(CatmullRomRows, HoldOutsideAndPassThroughEveryRow) {
    const Rows rows{{0, 1, 10, 2, 5, 50, 6, 7, 70}};
    // Outside the range 0..6 the nearest end row is held, not extrapolated: -3 gives 1 and 9 gives
    // 7.
    const struct { float x, a; } cases[] = {{-3, 1}, {0, 1}, {2, 5}, {6, 7}, {9, 7}};
    for (const auto& c : cases) {
        float out[2];
        rows.evaluate(c.x, 2, out);
        EXPECT_EQ(out[0], c.a) << c.x;
        EXPECT_EQ(out[1], 10.0f * c.a) << c.x;
    }
}

TEST(CatmullRomRows, SegmentsUseTheirOwnSpanAndClampedNeighbours) {
    const Rows rows{{0, 1, 10, 2, 5, 50, 6, 7, 70}};
    float out[2];
    // Middle of the first span (0..2): control rows 0, 0, 1, 2.
    rows.evaluate(1.0f, 2, out);
    EXPECT_FLOAT_EQ(out[0], (-1 * 1 + 9 * 1 + 9 * 5 - 1 * 7) / 16.0f);
    // A quarter into the second span (2..6) is s = 0.25 there: control rows 0, 1, 2, 2.
    rows.evaluate(3.0f, 2, out);
    EXPECT_FLOAT_EQ(out[0], (-9 * 1 + 111 * 5 + 29 * 7 - 3 * 7) / 128.0f);
    EXPECT_FLOAT_EQ(out[1], 10.0f * out[0]);
}

TEST(CatmullRomRows, WritesOnlyTheComponentsAsked) {
    const Rows rows{{0, 1, 10, 1, 3, 30}};
    float out[2] = {0.0f, -7.0f};
    // With two rows the missing neighbours clamp to the ends, so the controls are 1, 1, 3, 3 and
    // the value is (-1 + 9 + 27 - 3) / 16 = 2.
    rows.evaluate(0.5f, 1, out);
    EXPECT_EQ(out[1], -7.0f);
    EXPECT_GT(out[0], 1.0f);
    EXPECT_LT(out[0], 3.0f);
}

}  // namespace

}  // namespace velorin
