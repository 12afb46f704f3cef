/*
 * Pins the edge behaviour of the scalar helpers, where they may differ from the standard library
 * or from plain operators: zero-width ranges, NaN, infinities, signed zero and negative operands.
 * Exact equality is used where the result is representable, and a tolerance where rounding enters.
 */
#include "math/scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velorin {

TEST(Scalar, LinstepEdges) {
    // Single precision gives about 0.50003 rather than the real-arithmetic 0.5.
    EXPECT_NEAR(linstep(0.667f, 0.666f, 0.6665f), 0.5f, 1e-3f);
    // A zero-width range acts as a step instead of dividing by zero: 1 above the edge, 0 on it.
    EXPECT_EQ(linstep(2.0f, 2.0f, 3.0f), 1.0f);
    EXPECT_EQ(linstep(2.0f, 2.0f, 2.0f), 0.0f);
    EXPECT_EQ(linstep(0.0f, 4.0f, 1.0f), 0.25f);
    EXPECT_EQ(linstep(4.0f, 0.0f, 1.0f), 0.75f);  // falling edge
    EXPECT_EQ(linstep(0.0f, 1.0f, -3.0f), 0.0f);
    EXPECT_EQ(linstep(0.0f, 1.0f, 7.0f), 1.0f);
}

TEST(Scalar, Clamp01PassesNaNThrough) {
    EXPECT_TRUE(std::isnan(clamp01(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(clamp01(-0.5f), 0.0f);
    EXPECT_EQ(clamp01(1.5f), 1.0f);
    EXPECT_EQ(clamp01(0.25f), 0.25f);
}

TEST(Scalar, SmoothSteps) {
    EXPECT_EQ(smoothstep(0, 1, 0.5f), 0.5f);
    // 0.25 * 0.25 * (3 - 2 * 0.25) = 0.15625.
    EXPECT_FLOAT_EQ(smoothstep(0, 1, 0.25f), 0.15625f);
    EXPECT_EQ(smootherstep(0, 1, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(smootherstep(0, 1, 0.25f), 0.103515625f);
}

TEST(Scalar, PositiveMod) {
    struct Case {
        int a, b, expected;
    };
    // The % operator keeps the dividend's sign, so -5 % 4 is -1 and must be lifted by 4 to give 3,
    // while -8 must stay 0 and not become 4.
    const Case cases[] = {{-1, 4, 3}, {-5, 4, 3}, {5, 4, 1}, {-4, 4, 0}, {0, 4, 0}, {-8, 4, 0}, {-9, 4, 3}, {7, 7, 0}};
    for (const Case& c : cases) EXPECT_EQ(positiveMod(c.a, c.b), c.expected) << c.a << " mod " << c.b;
}

TEST(Scalar, TruncateClearsFractionBits) {
    EXPECT_EQ(truncate(-2.7f), -2.0f);
    EXPECT_EQ(truncate(2.7f), 2.0f);
    // Equality treats -0 and +0 as the same, so the sign bit needs its own check.
    EXPECT_FALSE(std::signbit(truncate(-0.5f)));  // +0, not -0
    EXPECT_EQ(truncate(-0.5f), 0.0f);
    EXPECT_EQ(truncate(16777218.0f), 16777218.0f);  // 2^24 + 2 unchanged
    // This is 2^23 - 0.5, the largest float that still has a fraction bit.
    EXPECT_EQ(truncate(8388607.5f), 8388607.0f);
    EXPECT_EQ(truncate(-123.999f), -123.0f);
    EXPECT_TRUE(std::isinf(truncate(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(truncate(std::numeric_limits<float>::quiet_NaN())));
}

TEST(Scalar, PowfFollowsTheExp2Log2Form) {
    // Differs from std::pow, which returns 1 for a zero exponent.
    EXPECT_EQ(scalar::powf(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(scalar::powf(0.0f, 3.0f), 0.0f);
    EXPECT_EQ(scalar::powf(-1e-7f, 0.5f), 0.0f);  // a rounding-negative base never yields NaN
    EXPECT_FLOAT_EQ(scalar::powf(2.0f, 10.0f), 1024.0f);
    EXPECT_FLOAT_EQ(scalar::powf(9.0f, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(scalar::powf(1.0f, 123.0f), 1.0f);
}

TEST(Scalar, AcosfAndFmodf) {
    EXPECT_FLOAT_EQ(scalar::acosf(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(scalar::acosf(0.0f), kPi / 2);
    EXPECT_FLOAT_EQ(scalar::acosf(-1.0f), kPi);
    // The remainder keeps the dividend's sign, unlike positiveMod.
    EXPECT_EQ(scalar::fmodf(-5.5f, 4.0f), -1.5f);
    EXPECT_EQ(scalar::fmodf(5.5f, 4.0f), 1.5f);
}

}  // namespace velorin
