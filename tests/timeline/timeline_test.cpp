#include <gtest/gtest.h>

#include <cmath>

#include "timeline/camera_tracks.h"
#include "timeline/rotation_keys.h"
#include "timeline/shot.h"
#include "timeline/timeline.h"
#include "timeline_globals.h"

namespace velorin {

namespace {

// Stand-ins for the five scene objects: only their identity matters here.
int gSceneTokens[kSceneCount];
// The pointer really leads to an int, so it may be compared but must not be dereferenced.
Scene* sceneToken(SceneId id) { return reinterpret_cast<Scene*>(&gSceneTokens[static_cast<int>(id)]); }

class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureTimelineGlobals();
        // The order here has to match the one build expects; a swapped pair shows up in the scene
        // comparison of the first test.
        Scene* const scenes[kSceneCount] = {sceneToken(SceneId::Street), sceneToken(SceneId::LampRow),
                                            sceneToken(SceneId::Bridge), sceneToken(SceneId::Railway),
                                            sceneToken(SceneId::SkatePark)};
        timeline.build(scenes);
    }
    Timeline timeline;
};

// A tolerance of 0 turns the comparison into exact equality, which some tests use where a key
// should come back unchanged.
void expectVec3(const Vec3& v, float x, float y, float z, float tolerance) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// Compares component by component, so a quaternion and its negation count as different.
void expectQuat(const Quat& q, const Quat& e, float tolerance) {
    EXPECT_NEAR(q.x, e.x, tolerance);
    EXPECT_NEAR(q.y, e.y, tolerance);
    EXPECT_NEAR(q.z, e.z, tolerance);
    EXPECT_NEAR(q.w, e.w, tolerance);
}

TEST_F(TimelineTest, BuildAppendsTheEightShotsWithTheirScenes) {
    // Each duration is the longest of the shot's track lengths. In shot 4 the focus track ends at
    // 7000 but position and orientation run to 18500, so the shot lasts 18500.
    const struct {
        int32_t start, duration;
        SceneId scene;
        const char* name;
        float dofScale;
    } expected[kShotCount] = {
        {0, 24000, SceneId::Bridge, "bridge", 0.03f},
        {24000, 15000, SceneId::LampRow, "lampRow", 0.03f},
        {39000, 14000, SceneId::LampRow, "lampRow", 0.005f},
        {53000, 20000, SceneId::Street, "street", 0.004f},
        {73000, 18500, SceneId::Bridge, "bridge", 0.004f},
        {91500, 18000, SceneId::SkatePark, "skatePark", 0.004f},
        {109500, 22000, SceneId::SkatePark, "skatePark", 0.004f},
        {131500, 25000, SceneId::Railway, "railway", 0.001f},
    };
    ASSERT_EQ(timeline.count(), kShotCount);
    int32_t sum = 0;
    for (int i = 0; i < kShotCount; ++i) {
        const Shot& s = timeline.shot(i);
        EXPECT_EQ(s.start, expected[i].start) << i;
        // Starts are a running sum of the earlier durations, so a longer track in one shot moves
        // every shot after it.
        EXPECT_EQ(s.start, sum) << "start must equal the durations before shot " << i;
        EXPECT_EQ(s.duration(), expected[i].duration) << i;
        EXPECT_EQ(s.sceneId, expected[i].scene) << i;
        EXPECT_EQ(s.scene, sceneToken(expected[i].scene)) << i;
        EXPECT_STREQ(sceneName(s.sceneId), expected[i].name) << i;
        EXPECT_EQ(s.dofScale, expected[i].dofScale) << i;
        EXPECT_EQ(s.sceneTimeOffset, 0) << i;
        sum += s.duration();
    }
    EXPECT_EQ(sum, 156500);
}

TEST_F(TimelineTest, ShotAtFollowsTheDurations) {
    // Times outside the shots are not rejected. Before the start, shot 0 answers with a negative
    // local time; after 156500, shot 7 stays current and its local time keeps growing, to 177000 -
    // 131500 = 45500 at the end.
    const struct {
        int32_t t, shot, localTime;
    } cases[] = {
        {-100, 0, -100},   {0, 0, 0},          {23999, 0, 23999},  {24000, 1, 0},
        {38999, 1, 14999}, {39000, 2, 0},      {52999, 2, 13999},  {53000, 3, 0},
        {73000, 4, 0},     {91500, 5, 0},      {109500, 6, 0},     {131499, 6, 21999},
        {131500, 7, 0},    {156499, 7, 24999}, {156500, 7, 25000}, {177000, 7, 45500},
    };
    for (const auto& c : cases) {
        const Shot* shot = timeline.shotAt(c.t);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot, &timeline.shot(c.shot)) << "t = " << c.t;
        EXPECT_EQ(timeline.shotIndexAt(c.t), c.shot) << "t = " << c.t;
        EXPECT_EQ(shot->sceneTime(c.t), c.localTime) << "t = " << c.t;
    }
}

TEST_F(TimelineTest, LastShotHoldsItsFinalCameraToTheEnd) {
    // The first time is exactly the end of the last shot's tracks, local time 25000, and the
    // others lie beyond it. All must give the final keys with no rounding difference, hence the
    // zero tolerances.
    for (int32_t t : {156500, 160000, 177000}) {
        const Shot* shot = timeline.shotAt(t);
        const Camera c = shot->evaluateCamera(t - shot->start);
        expectVec3(c.position, 2.047f, 1.135f, -9.764f, 0.0f);
        expectQuat(c.rotation, gRotationKeys[12], 0.0f);
        EXPECT_EQ(c.fieldOfView, 1.047198f);
        EXPECT_EQ(c.focusDistance, 30.0f);
        EXPECT_EQ(c.dofScale, 0.001f);
    }
}

TEST_F(TimelineTest, CameraCases) {
    // Shot 0 halfway: midpoint of the two positions, constant everything else.
    const Camera c0 = timeline.shot(0).evaluateCamera(12000);
    expectVec3(c0.position, -4.694f, 1.1605f, 17.7565f, 1e-5f);
    // A single orientation key is returned as it is, without blending, so equality is exact.
    expectQuat(c0.rotation, gRotationKeys[0], 0.0f);
    EXPECT_EQ(c0.fieldOfView, 0.4886922f);
    EXPECT_EQ(c0.focusDistance, 7.0f);
    EXPECT_EQ(c0.dofScale, 0.03f);
    EXPECT_EQ(c0.eyeOffset, 0.0f);

    // Shot 1's spline passes exactly through its middle focus key.
    EXPECT_EQ(timeline.shot(1).evaluateCamera(10000).focusDistance, 5.0f);
    // At the first and last key times the spline gives the key values themselves.
    EXPECT_EQ(timeline.shot(1).evaluateCamera(0).focusDistance, 1.0f);
    EXPECT_EQ(timeline.shot(1).evaluateCamera(15000).focusDistance, 7.0f);

    // Shot 4's focus ends at 7000 ms while the camera keeps moving.
    const Shot& s4 = timeline.shot(4);
    const Camera a = s4.evaluateCamera(7000);
    const Camera b = s4.evaluateCamera(12000);
    const Camera e = s4.evaluateCamera(18500);
    EXPECT_EQ(a.focusDistance, 55.0f);
    EXPECT_EQ(b.focusDistance, 55.0f);
    EXPECT_EQ(e.focusDistance, 55.0f);
    EXPECT_NE(a.position.x, b.position.x);
    EXPECT_NE(a.rotation.y, b.rotation.y);
    // The end of the shot lands exactly on the last keys; entry 7 is the second of shot 4's two
    // rotation keys.
    expectVec3(e.position, -5.837f, 0.967f, 31.182f, 0.0f);
    expectQuat(e.rotation, gRotationKeys[7], 0.0f);
}

TEST_F(TimelineTest, MidShotRotationsAreBlendedWithoutRenormalising) {
    // Neighbouring orientation keys are so close that the blend is linear; the result is a bit
    // shorter than unit length, and that is what the cameras use.
    const struct {
        // These are the shots with two orientation keys, each taken at half its track length, such
        // as 7000 of 14000. The midpoint is where a straight blend of two unit keys is shortest.
        int shot;
        int32_t localTime;
    } cases[] = {{2, 7000}, {3, 10000}, {4, 9250}, {6, 11000}, {7, 12500}};
    for (const auto& c : cases) {
        const Shot& s = timeline.shot(c.shot);
        const Quat q = s.evaluateCamera(c.localTime).rotation;
        const Quat a = s.orientationTrack->values[0];
        const Quat b = s.orientationTrack->values[1];
        const float f = static_cast<float>(c.localTime) / static_cast<float>(s.orientationTrack->length());
        const Quat blend{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, a.w + (b.w - a.w) * f};
        expectQuat(q, blend, 1e-6f);
        const float len = std::sqrt(dot(q, q));
        // A point strictly between two different unit quaternions on a straight line lies inside
        // the unit sphere, so the length is below 1. The lower bound holds only while the two keys
        // stay close together.
        EXPECT_LT(len, 1.0f) << "shot " << c.shot;
        EXPECT_GT(len, 0.999f) << "shot " << c.shot;
    }
}

TEST(TimelineStorage, AddStopsAtCapacity) {
    ensureTimelineGlobals();
    Timeline timeline;
    // An empty timeline has no shot to fall back on, so callers must be ready for null and -1.
    EXPECT_EQ(timeline.shotAt(0), nullptr);
    EXPECT_EQ(timeline.shotIndexAt(0), -1);
    Shot shot;
    shot.fovTrack = &gFovTracks[0];
    shot.focusTrack = &gFocusTracks[0];
    shot.positionTrack = &gPositionTracks[0];
    shot.orientationTrack = &gOrientationTracks[0];
    for (int32_t i = 0; i < Timeline::kCapacity; ++i) {
        // Gives each entry a start equal to its index, so the entries can be told apart
        // afterwards.
        shot.start = i;
        ASSERT_TRUE(timeline.add(shot)) << i;
    }
    // The extra shot carries a start that no stored one has. If add had overwritten the last slot
    // before refusing, the final check would find -1 there.
    shot.start = -1;
    EXPECT_FALSE(timeline.add(shot));
    EXPECT_EQ(timeline.count(), Timeline::kCapacity);
    EXPECT_EQ(timeline.shot(Timeline::kCapacity - 1).start, Timeline::kCapacity - 1);
}

TEST(TimelineStorage, ShortTracksStillLastOneMillisecond) {
    ensureTimelineGlobals();
    // Shot 2's fov, focus and position tracks are all constants; a shot made only of constants
    // still occupies 1 ms so the lookup moves on.
    Timeline timeline;
    Shot constant;
    constant.fovTrack = &gFovTracks[2];
    constant.focusTrack = &gFocusTracks[2];
    constant.positionTrack = &gPositionTracks[2];
    // The orientation comes from shot 0 because shot 2's own track runs for 14000 ms and would set
    // the duration.
    constant.orientationTrack = &gOrientationTracks[0];
    timeline.add(constant);
    Shot next = constant;
    // Follows directly on the first shot's single millisecond, so time 0 belongs to index 0 and
    // time 1 to index 1.
    next.start = 1;
    timeline.add(next);
    EXPECT_EQ(timeline.shot(0).duration(), 1);
    EXPECT_EQ(timeline.shotIndexAt(0), 0);
    EXPECT_EQ(timeline.shotIndexAt(1), 1);
}

}  // namespace

}  // namespace velorin
