/*
 * Checks how a ParamCurve turns rows of a time and its values into components at a given time. The
 * tests on the named curves read the global tables that ensureTimelineGlobals fills, while the
 * linear, spline and empty cases build small curves of their own. Evaluation relies on rows in
 * non-decreasing time order, and two rows may share a time to make a jump. Several tests fill the
 * output with a marker value first, to show that nothing past the requested components is written.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "timeline/curves.h"
#include "timeline_globals.h"

namespace velorin {

namespace {

class Curves : public ::testing::Test {
protected:
    void SetUp() override { ensureTimelineGlobals(); }
};

// Returns null for an unknown name, so callers check the result before evaluating.
const ParamCurve* curveNamed(const char* name) {
    for (const NamedCurve& c : kNamedCurves)
        if (std::strcmp(c.name, name) == 0) return c.curve;
    return nullptr;
}

struct CurveCase {
    const char* curve;
    float time;
    // Its size is also the number of components the test asks for.
    std::vector<float> expected;
};

TEST_F(Curves, ListedValues) {
    // Many times sit one millisecond either side of a change, because the side matters.
    // exposureCurve has its new value 1.8 at 91500 itself, while overlayShadowOffsetCurve still
    // gives -0.002 at 20000 and reaches 0 at 20001.
    const CurveCase cases[] = {
        // Step: row 0 also holds before its own time; each value until the next row's time.
        {"exposureCurve", 0, {10}},
        {"exposureCurve", 53000, {10}},
        {"exposureCurve", 91499, {10}},
        {"exposureCurve", 91500, {1.8f}},
        {"exposureCurve", 109500, {8}},
        {"exposureCurve", 131499, {8}},
        {"exposureCurve", 131501, {2}},
        {"exposureCurve", 177000, {2}},
        // Smooth
        {"overlayOpacityCurve", 0, {0}},
        {"overlayOpacityCurve", 1999, {0}},
        {"overlayOpacityCurve", 8500, {0.5f}},
        {"overlayOpacityCurve", 15000, {1}},
        {"overlayOpacityCurve", 24100, {0.5f}},
        {"overlayOpacityCurve", 36000, {0}},
        {"overlayOpacityCurve", 161000, {1}},
        {"overlayOpacityCurve", 177000, {0}},
        {"fadeCurve", 0, {0}},
        {"fadeCurve", 12500, {0.5f}},
        {"fadeCurve", 24000, {0}},
        {"fadeCurve", 27000, {0.5f}},
        {"fadeCurve", 40000, {1}},
        {"fadeCurve", 53000, {0}},
        {"fadeCurve", 157000, {0}},
        {"fadeCurve", 177000, {0}},
        // Two rows at one time: the later row is current from that time on.
        {"overlayFgColorCurve", 0, {1, 1, 1, 1}},
        {"overlayFgColorCurve", 27250, {1, 1, 1, 0.5f}},
        {"overlayFgColorCurve", 33000, {1, 1, 1, 0}},
        {"overlayFgColorCurve", 35999, {1, 1, 1, 0}},
        {"overlayFgColorCurve", 36000, {1, 1, 1, 1}},
        {"overlayBgColorCurve", 19999, {0, 0, 0, 0}},
        {"overlayBgColorCurve", 20000, {0, 0, 0, 1}},
        {"overlayBgColorCurve", 35999, {0, 0, 0, 1}},
        {"overlayBgColorCurve", 36000, {0, 0, 0, 0}},
        {"overlayImageCurve", 0, {0}},
        {"overlayImageCurve", 19999, {0}},
        {"overlayImageCurve", 20000, {1}},
        {"overlayImageCurve", 149999, {1}},
        {"overlayImageCurve", 150000, {2}},
        {"overlayShadowOffsetCurve", 0, {-0.002f, -0.002f}},
        {"overlayShadowOffsetCurve", 20000, {-0.002f, -0.002f}},
        {"overlayShadowOffsetCurve", 20001, {0, 0}},
        {"overlayShadowColorCurve", 100000, {0, 0, 0}},
        {"bloomColorCurve", 53000, {0.8f, 0.95f, 1, 0.15f}},
        {"bloomColorCurve", 53001, {1, 0.75f, 0.6f, 0.1f}},
        {"streetMediumCurve", 0, {0.93f, 0.94f, 0.95f, 0.5f}},
        {"lampRowMediumCurve", 9000, {0.93f, 0.94f, 0.95f, 0.5f}},
        {"bridgeMediumCurve", 24000, {0.93f, 0.94f, 0.95f, 0.5f}},
        {"skateParkMediumCurve", 18000, {0.93f, 0.94f, 0.95f, 0.5f}},
        {"railwayMediumCurve", 45500, {0.93f, 0.94f, 0.95f, 0.5f}},
    };
    for (const CurveCase& c : cases) {
        const ParamCurve* curve = curveNamed(c.curve);
        ASSERT_NE(curve, nullptr) << c.curve;
        // The marker -7 is not an expected value of any case. The widest case asks for four
        // components, so a fifth slot is needed for out[n] to stay inside the array.
        float out[5] = {-7, -7, -7, -7, -7};
        const int n = static_cast<int>(c.expected.size());
        curve->evaluate(c.time, n, out);
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(out[i], c.expected[i], 1e-6f) << c.curve << " at " << c.time << " component " << i;
        EXPECT_EQ(out[n], -7.0f) << c.curve << ": wrote past the requested components";
    }
}

// The first three components are multiplied by the fourth: at 53000 green is 0.95 * 0.15 = 0.1425,
// and at 53001 it is 0.75 * 0.1 = 0.075.
TEST_F(Curves, BloomColourIsScaledByItsIntensity) {
    const struct {
        float time;
        Vec3 expected;
    } cases[] = {{0, {0.12f, 0.1425f, 0.15f}},
                 {53000, {0.12f, 0.1425f, 0.15f}},
                 {53001, {0.1f, 0.075f, 0.06f}},
                 {177000, {0.1f, 0.075f, 0.06f}}};
    for (const auto& c : cases) {
        const Vec3 v = bloomColorCurve.evaluateScaledColor(c.time);
        EXPECT_NEAR(v.x, c.expected.x, 1e-6f) << c.time;
        EXPECT_NEAR(v.y, c.expected.y, 1e-6f) << c.time;
        EXPECT_NEAR(v.z, c.expected.z, 1e-6f) << c.time;
    }
}

TEST_F(Curves, ConvenienceFormsMatchEvaluate) {
    EXPECT_EQ(exposureCurve.evaluate1(110000), 8.0f);
    const Vec2 offset = overlayShadowOffsetCurve.evaluate2(5000);
    EXPECT_EQ(offset.x, -0.002f);
    EXPECT_EQ(offset.y, -0.002f);
    const Vec4 medium = railwayMediumCurve.evaluate4(1000);
    EXPECT_EQ(medium.x, 0.93f);
    EXPECT_EQ(medium.w, 0.5f);
    // Asking a four-component curve for three values leaves out the fourth, here the 0.5 that
    // evaluate would give at this time.
    const Vec3 fg = overlayFgColorCurve.evaluate3(27250);
    EXPECT_EQ(fg.x, 1.0f);
}

// The curves must lie back to back in the pool, in descriptor order. Each expected start is the
// sum of the float counts before it, and the final sum must be the pool size, so there can be no
// gap, overlap or leftover. A descriptor added or resized without its pool data breaks this.
TEST_F(Curves, PoolAndDescriptorsAgree) {
    int32_t total = 0;
    for (int k = 0; k < kParamCurveCount; ++k) {
        const CurveDescriptor& d = kCurveDescriptors[k];
        const ParamCurve& c = *kNamedCurves[k].curve;
        EXPECT_EQ(c.data, kCurvePool + total) << kNamedCurves[k].name;
        EXPECT_EQ(c.floatCount, d.floatCount) << kNamedCurves[k].name;
        EXPECT_EQ(c.stride, d.stride) << kNamedCurves[k].name;
        EXPECT_EQ(c.mode, d.mode) << kNamedCurves[k].name;
        // A curve has to consist of whole rows.
        EXPECT_EQ(d.floatCount % d.stride, 0) << kNamedCurves[k].name;
        // One float of each row is the time, so a stride of 5 leaves room for at most four
        // components.
        EXPECT_LE(kNamedCurves[k].components, d.stride - 1) << kNamedCurves[k].name;
        // Equal neighbouring times are allowed, since a jump is stored as two rows with the same
        // time.
        for (int r = 1; r < c.rowCount(); ++r)
            EXPECT_LE(c.data[(r - 1) * c.stride], c.data[r * c.stride]) << kNamedCurves[k].name << " row " << r;
        total += d.floatCount;
    }
    EXPECT_EQ(total, kCurvePoolSize);
}

// With a stride of 5 a row could hold four components, so all four slots must be overwritten with
// zeros even though there is no row to read.
TEST(ParamCurve, EmptyCurveWritesZeros) {
    ParamCurve empty;
    empty.stride = 5;
    float out[4] = {3, 3, 3, 3};
    empty.evaluate(100.0f, 4, out);
    for (float v : out) EXPECT_EQ(v, 0.0f);
}

TEST(ParamCurve, LinearModeIsTheClampedFraction) {
    // The rows are (0, 0), (100, 10), (100, 20) and (200, 40). Just before the jump, 99.5 gives
    // 9.95; at 100 the later row wins with 20; 150 is halfway from 20 to 40 and gives 30. Times
    // outside the rows hold the first or last value.
    const float rows[] = {0, 0, 100, 10, 100, 20, 200, 40};
    const ParamCurve curve{rows, 8, 2, InterpolationMode::Linear};
    const struct {
        float time, expected;
    } cases[] = {{-50, 0}, {25, 2.5f}, {99.5f, 9.95f}, {100, 20}, {150, 30}, {250, 40}};
    for (const auto& c : cases) EXPECT_NEAR(curve.evaluate1(c.time), c.expected, 1e-5f) << c.time;
}

// Profile-style curve: rows of a time and two components, splined uniformly between rows.
class CatmullRomCurve : public ::testing::Test {
protected:
    // The second component is ten times the first in every row, so one expected number serves to
    // check both.
    static constexpr float kRows[] = {0, 1, 10, 10, 5, 50, 20, 7, 70, 30, 2, 20};
    const ParamCurve curve{kRows, 12, 3, InterpolationMode::CatmullRom};
};

TEST_F(CatmullRomCurve, PassesThroughRowsAndHoldsOutside) {
    // Halfway between two rows the weights are -1/16, 9/16, 9/16 and -1/16. At the ends the
    // outermost row stands in for the neighbour that does not exist: at 5 the value 1 is used
    // twice, giving -0.0625 + 0.5625 + 2.8125 - 0.4375 = 2.875.
    const struct {
        float time, expected;
    } cases[] = {
        {0, 1},
        {10, 5},
        {20, 7},
        {30, 2},
        {45, 2},
        {-5, 1},  // before the first row the first row holds
        {5, -0.0625f * 1 + 0.5625f * 1 + 0.5625f * 5 - 0.0625f * 7},
        {15, -0.0625f * 1 + 0.5625f * 5 + 0.5625f * 7 - 0.0625f * 2},
        {25, -0.0625f * 5 + 0.5625f * 7 + 0.5625f * 2 - 0.0625f * 2},
    };
    for (const auto& c : cases) {
        float out[2] = {0, 0};
        curve.evaluate(c.time, 2, out);
        EXPECT_NEAR(out[0], c.expected, 1e-5f) << c.time;
        EXPECT_NEAR(out[1], 10.0f * c.expected, 1e-4f) << c.time;
    }
}

// At 15 the first component is -0.0625 + 2.8125 + 3.9375 - 0.125 = 6.5625, and the second is ten
// times that.
TEST_F(CatmullRomCurve, WritesOnlyWhatIsAsked) {
    float out[3] = {0, -7, -7};
    curve.evaluate(15, 1, out);
    EXPECT_NEAR(out[0], 6.5625f, 1e-5f);
    EXPECT_EQ(out[1], -7.0f);
    float wide[4] = {0, 0, -7, -7};
    curve.evaluate(15, 4, wide);  // more than the rows hold: capped at two
    EXPECT_NEAR(wide[1], 65.625f, 1e-4f);
    EXPECT_EQ(wide[2], -7.0f);
}

}  // namespace

}  // namespace velorin
