/*
 * Checks key-framed tracks: how gaps become key times, which interpolation mode the constructor
 * picks, and what evaluate returns at, between and past the keys. Except for the destroy test,
 * each case builds an OwnedTrack, may then overwrite public fields such as mode, loopCount or
 * evaluator, and compares samples directly or through expectFloatCases. Times are whole
 * milliseconds. The destroy test holds a bare Track because it calls destroy itself, which the
 * OwnedTrack destructor would otherwise repeat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math/scalar.h"
#include "timeline/track.h"

namespace velorin {

namespace {

// Builds a track from gaps and values and returns its storage when the test ends.
template <typename T>
struct OwnedTrack {
    Track<T> track;
    // Only the size of gaps is passed on as the key count, so values must hold at least as many
    // entries.
    OwnedTrack(std::vector<int32_t> gaps, std::vector<T> values)
        : track(static_cast<int32_t>(gaps.size()), gaps.data(), values.data()) {}
    ~OwnedTrack() { track.destroy(); }
};

struct FloatCase {
    int32_t time;
    float expected;
};

// The tolerance of 1e-5 absorbs float rounding, and the time in the message tells which row of the
// table failed.
void expectFloatCases(const Track<float>& track, const std::vector<FloatCase>& cases) {
    for (const FloatCase& c : cases) EXPECT_NEAR(track.evaluate(c.time), c.expected, 1e-5f) << "at " << c.time << " ms";
}

TEST(Track, KeyTimesAreRunningSumsOfGaps) {
    // The sums run 0, 0 + 100, 100 + 50, 150 + 0, 150 + 25. The zero gap puts two keys at 150,
    // which is allowed.
    OwnedTrack<float> t({0, 100, 50, 0, 25}, {1, 2, 3, 4, 5});
    const int32_t expected[] = {0, 100, 150, 150, 175};
    // An ASSERT, so that a wrong count ends the test before the loop indexes times with it.
    ASSERT_EQ(t.track.timeCount, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t.track.times[i], expected[i]) << i;
    EXPECT_EQ(t.track.length(), 175);
}

TEST(Track, ModeFollowsValueKindAndKeyCount) {
    OwnedTrack<float> f1({0}, {1});
    OwnedTrack<float> f2({0, 10}, {1, 2});
    // Three keys is the smallest float track that switches to the curve; with two it stays linear.
    OwnedTrack<float> f3({0, 10, 10}, {1, 2, 3});
    OwnedTrack<float> f4({0, 10, 10, 10}, {1, 2, 3, 4});
    // Same key count as f3, but vectors and quaternions stay linear, so the value kind decides
    // here and not the count.
    OwnedTrack<Vec3> v3({0, 10, 10}, {{}, {}, {}});
    OwnedTrack<Quat> q3({0, 10, 10}, {{}, {}, {}});
    EXPECT_EQ(f1.track.mode, InterpolationMode::Linear);
    EXPECT_EQ(f2.track.mode, InterpolationMode::Linear);
    EXPECT_EQ(f3.track.mode, InterpolationMode::CatmullRom);
    EXPECT_EQ(f4.track.mode, InterpolationMode::CatmullRom);
    EXPECT_EQ(v3.track.mode, InterpolationMode::Linear);
    EXPECT_EQ(q3.track.mode, InterpolationMode::Linear);
    EXPECT_EQ(f3.track.loopCount, 1);
    EXPECT_EQ(f3.track.evaluator, nullptr);
}

TEST(Track, SingleKeyIsConstant) {
    OwnedTrack<float> t({0}, {3.5f});
    // The length is the time of the last key, so a single key at 0 gives a track of zero length
    // that must still evaluate.
    EXPECT_EQ(t.track.length(), 0);
    // The last time lies close to the int32_t limit of 2147483647.
    expectFloatCases(t.track, {{0, 3.5f}, {1, 3.5f}, {24000, 3.5f}, {2000000000, 3.5f}});
}

TEST(Track, LinearTwoKeysHoldsLastValue) {
    OwnedTrack<float> t({0, 24000}, {2.0f, 6.0f});
    // The value climbs 4 over 24000 ms, so 6000 ms gives 2 + 4 * 0.25 = 3. With the default single
    // pass, times past the last key hold 6 and do not wrap.
    expectFloatCases(t.track, {{0, 2.0f},
                               {6000, 3.0f},
                               {12000, 4.0f},
                               {23999, 6.0f - 4.0f / 24000.0f},
                               {24000, 6.0f},
                               {24001, 6.0f},
                               {48000, 6.0f},
                               {177000, 6.0f}});
}

TEST(Track, LinearVec3Midpoint) {
    OwnedTrack<Vec3> t({0, 24000}, {{-4.832f, 1.121f, 18.643f}, {-4.556f, 1.2f, 16.87f}});
    const Vec3 mid = t.track.evaluate(12000);
    EXPECT_NEAR(mid.x, -4.694f, 1e-5f);
    EXPECT_NEAR(mid.y, 1.1605f, 1e-5f);
    EXPECT_NEAR(mid.z, 17.7565f, 1e-5f);
    // Past the end the comparison is exact, because the last key must come back unblended.
    const Vec3 end = t.track.evaluate(30000);
    EXPECT_EQ(end.x, -4.556f);
    EXPECT_EQ(end.z, 16.87f);
}

TEST(Track, CatmullRomThroughThreeKeys) {
    // 1, 5, 7 at 0, 10000, 15000. Between keys the weights at s = 0.5 are
    // (-1/16, 9/16, 9/16, -1/16); at the ends the outer control key repeats the clamped one.
    OwnedTrack<float> t({0, 10000, 5000}, {1.0f, 5.0f, 7.0f});
    ASSERT_EQ(t.track.mode, InterpolationMode::CatmullRom);
    EXPECT_EQ(t.track.evaluate(10000), 5.0f);  // exactly the key: weights (0, 1, 0, 0)
    EXPECT_EQ(t.track.evaluate(0), 1.0f);
    // control keys 0, 0, 1, 2
    EXPECT_NEAR(t.track.evaluate(5000), -0.0625f * 1 + 0.5625f * 1 + 0.5625f * 5 - 0.0625f * 7, 1e-5f);
    // control keys 0, 1, 2, 2
    EXPECT_NEAR(t.track.evaluate(12500), -0.0625f * 1 + 0.5625f * 5 + 0.5625f * 7 - 0.0625f * 7, 1e-5f);
    EXPECT_EQ(t.track.evaluate(15000), 7.0f);
    EXPECT_EQ(t.track.evaluate(90000), 7.0f);
}

TEST(Track, CatmullRomDoesNotLookAcrossEqualTimeKeys) {
    // Keys at 0, 100, 100, 200, 300: the pair at 100 is a corner.
    OwnedTrack<float> t({0, 100, 0, 100, 100}, {0.0f, 1.0f, 5.0f, 6.0f, 7.0f});
    ASSERT_EQ(t.track.mode, InterpolationMode::CatmullRom);
    // The sums come to 0.5 at 50 ms and to -0.3125 + 2.8125 + 3.375 - 0.4375 = 5.4375 at 150 ms.
    expectFloatCases(t.track, {
                                  // segment 0: control keys 0, 0, 1, 1 (position 3 stays on key 1)
                                  {50, 0.5625f * 1 - 0.0625f * 1},
                                  // at the corner time itself s = 1 picks the later key
                                  {100, 5.0f},
                                  // segment 2: control keys 2, 2, 3, 4 (position 0 moved to key 2)
                                  {150, -0.0625f * 5 + 0.5625f * 5 + 0.5625f * 6 - 0.0625f * 7},
                              });
}

TEST(Track, LinearAtEqualTimeKeysReturnsTheFirstOfThem) {
    // Keys sit at 0, 100, 100 and 200. Exactly at 100 the linear mode ends the first segment on
    // 10, while the curve mode picks the later key; one millisecond on, the value is 20 + 10 *
    // 0.01 = 20.1.
    OwnedTrack<Vec3> t({0, 100, 0, 100}, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    const struct {
        int32_t time;
        float x;
    } cases[] = {{99, 9.9f}, {100, 10.0f}, {101, 20.1f}, {150, 25.0f}, {200, 30.0f}};
    for (const auto& c : cases) EXPECT_NEAR(t.track.evaluate(c.time).x, c.x, 1e-4f) << c.time;
}

TEST(Track, LoopCount) {
    OwnedTrack<float> t({0, 1000}, {0.0f, 10.0f});
    t.track.loopCount = 0;  // forever
    // The time wraps at the length of 1000: 2500 becomes 500, 999999 becomes 999, and 1000 itself
    // is already the start of the next pass, so it gives 0 and not 10.
    expectFloatCases(t.track, {{500, 5.0f}, {2500, 5.0f}, {1000, 0.0f}, {999999, 9.99f}});
    t.track.loopCount = 2;
    // 1999 is 999 ms into the second pass. At 2000 both passes are used up and the track holds its
    // last value instead of wrapping to 0.
    expectFloatCases(t.track, {{1500, 5.0f}, {1999, 9.99f}, {2000, 10.0f}, {2500, 10.0f}});
}

TEST(Track, SmoothShapesTheFraction) {
    OwnedTrack<float> t({0, 1000}, {0.0f, 1.0f});
    // Set by hand, since the constructor picks Linear for two keys.
    t.track.mode = InterpolationMode::Smooth;
    // The fraction s becomes s * s * (3 - 2 * s): at 0.25 that is 0.0625 * 2.5 = 0.15625, and at
    // 0.75 it is 0.5625 * 1.5 = 0.84375.
    expectFloatCases(t.track, {{0, 0.0f}, {250, 0.15625f}, {500, 0.5f}, {750, 0.84375f}, {1000, 1.0f}});
}

// Returns values far outside the 0 to 1 of the keys, so a result that came from the keys cannot
// pass by accident.
float answer(int32_t timeMs) { return static_cast<float>(timeMs) * 2.0f; }

TEST(Track, EvaluatorOverridesKeys) {
    OwnedTrack<float> t({0, 1000}, {0.0f, 1.0f});
    t.track.evaluator = answer;
    EXPECT_EQ(t.track.evaluate(500), 1000.0f);
    // 5000 lies past the last key, yet the function must receive it unclamped: 5000 * 2 = 10000.
    EXPECT_EQ(t.track.evaluate(5000), 10000.0f);
}

TEST(Track, QuatTrackTakesTheShorterArc) {
    // The second key is the same rotation with the opposite sign: a plain blend would pass
    // through zero halfway, the shorter arc stays on the first rotation.
    const Quat a{0.0f, 0.6f, 0.0f, 0.8f};
    // The dot product with a is -0.36 - 0.64 = -1, and the negative sign is what calls for
    // flipping one key before blending.
    const Quat b{0.0f, -0.6f, 0.0f, -0.8f};
    OwnedTrack<Quat> t({0, 1000}, {a, b});
    const Quat mid = t.track.evaluate(500);
    EXPECT_NEAR(mid.y, 0.6f, 1e-6f);
    EXPECT_NEAR(mid.w, 0.8f, 1e-6f);
}

TEST(Track, QuatTrackSlerpsWideAngles) {
    // 90 degrees apart about Y: halfway is 45 degrees and stays unit length.
    const float h = std::sqrt(0.5f);
    // A quaternion stores half the angle, so h is the sine and cosine of 45 degrees for a 90
    // degree turn, and the halfway turn of 45 degrees has components at kPi / 8. A plain average
    // would give y = 0.354 instead of 0.383.
    OwnedTrack<Quat> t({0, 1000}, {{0, 0, 0, 1}, {0, h, 0, h}});
    const Quat mid = t.track.evaluate(500);
    EXPECT_NEAR(mid.y, std::sin(kPi / 8), 1e-5f);
    EXPECT_NEAR(mid.w, std::cos(kPi / 8), 1e-5f);
}

TEST(Track, DestroyLeavesAnEmptyTrack) {
    const int32_t gaps[] = {0, 10};
    const float values[] = {1.0f, 2.0f};
    Track<float> t(2, gaps, values);
    t.destroy();
    EXPECT_EQ(t.times, nullptr);
    EXPECT_EQ(t.values, nullptr);
    // length must cope with the null times left by destroy and report 0.
    EXPECT_EQ(t.length(), 0);
}

}  // namespace

}  // namespace velorin
