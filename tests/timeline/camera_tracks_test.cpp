/*
 * Checks the rotation keys and the per-shot camera tracks that the static initialisers leave in
 * global arrays: values, build order, lengths, modes and clean-up at exit. The fixture brings the
 * globals up before each test, and the tests then read the shared arrays directly. The
 * exit-handler test empties the tracks, so it has to rebuild them and restore the handler count
 * before it ends, or later tests would see null keys.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "demo/static_init.h"
#include "platform/runtime.h"
#include "timeline/camera_tracks.h"
#include "timeline/curves.h"
#include "timeline/rotation_keys.h"
#include "timeline_globals.h"

namespace velorin {

namespace {

class CameraTracks : public ::testing::Test {
protected:
    // Runs before each test, but the globals are built on the first call and later calls return at
    // once, so the tests share one set of tracks.
    void SetUp() override { ensureTimelineGlobals(); }
};

TEST_F(CameraTracks, RotationKeysAreTheNormalisedPackedEntries) {
    // The comparison is per component, so signs count: a key stored as its negation would describe
    // the same rotation and still fail here.
    const float expected[kRotationKeyCount][4] = {
        {-0.02435084f, -0.04870168f, -0.01623389f, 0.9983845f}, {0.0f, 0.9990249f, -0.03121953f, -0.03121953f},
        {0.0f, 0.9986212f, -0.05147532f, -0.01029506f},         {0.0f, 0.999184f, -0.03918369f, -0.009795922f},
        {-0.009549831f, 0.9931824f, -0.01909966f, -0.114598f},  {-0.01085803f, 0.9880803f, -0.02171605f, -0.1520124f},
        {0.05571193f, -0.1512181f, 0.007958848f, 0.9868971f},   {0.05267618f, -0.1141317f, 0.0f, 0.9920681f},
        {0.03732942f, -0.1959794f, 0.0f, 0.9798972f},           {0.0f, 0.3948355f, 0.0f, 0.9187518f},
        {-0.01165473f, 0.3612965f, 0.0f, 0.9323781f},           {-0.01560691f, 0.9676285f, -0.0702311f, -0.2419071f},
        {-0.01050596f, 0.9770546f, -0.07354175f, -0.1996133f},
    };
    for (int i = 0; i < kRotationKeyCount; ++i) {
        const Quat& q = gRotationKeys[i];
        EXPECT_NEAR(q.x, expected[i][0], 1e-6f) << "entry " << i;
        EXPECT_NEAR(q.y, expected[i][1], 1e-6f) << "entry " << i;
        EXPECT_NEAR(q.z, expected[i][2], 1e-6f) << "entry " << i;
        EXPECT_NEAR(q.w, expected[i][3], 1e-6f) << "entry " << i;
        // Checks unit length on its own, apart from the rounded figures in the table.
        EXPECT_NEAR(std::sqrt(dot(q, q)), 1.0f, 1e-6f) << "entry " << i;
    }
}

// Finds each initialiser's place in the table by its function pointer, with -1 for not found. No
// separate check on tracks is needed: keys is at least 0, so a tracks index left at -1 fails the
// last comparison.
TEST_F(CameraTracks, RotationKeysAreBuiltBeforeTheTracksThatReadThem) {
    int keys = -1, tracks = -1, curves = -1;
    for (int i = 0; i < kStaticInitializerCount; ++i) {
        if (kStaticInitializers[i] == buildRotationKeys) keys = i;
        if (kStaticInitializers[i] == buildCameraTracks) tracks = i;
        if (kStaticInitializers[i] == constructParamCurves) curves = i;
    }
    ASSERT_GE(keys, 0);
    ASSERT_GE(curves, 0);
    EXPECT_GT(tracks, keys);
}

TEST_F(CameraTracks, LengthsModesAndKeyCountsPerShot) {
    // A rotation length of 0 goes with a single key and any other length with two, since a track
    // with one key is constant.
    const struct {
        int32_t fovLength, focusLength, positionLength, rotationLength;
        InterpolationMode focusMode;
        int32_t rotationKeys;
    } expected[kShotCount] = {
        {0, 0, 24000, 0, InterpolationMode::Linear, 1},
        {0, 15000, 15000, 0, InterpolationMode::CatmullRom, 1},
        {0, 0, 0, 14000, InterpolationMode::Linear, 2},
        {0, 20000, 20000, 20000, InterpolationMode::Linear, 2},
        {0, 7000, 18500, 18500, InterpolationMode::CatmullRom, 2},
        {0, 10000, 18000, 0, InterpolationMode::CatmullRom, 1},
        {0, 0, 22000, 22000, InterpolationMode::Linear, 2},
        {0, 0, 25000, 25000, InterpolationMode::Linear, 2},
    };
    for (int s = 0; s < kShotCount; ++s) {
        EXPECT_EQ(gFovTracks[s].length(), expected[s].fovLength) << "shot " << s;
        EXPECT_EQ(gFocusTracks[s].length(), expected[s].focusLength) << "shot " << s;
        EXPECT_EQ(gPositionTracks[s].length(), expected[s].positionLength) << "shot " << s;
        EXPECT_EQ(gOrientationTracks[s].length(), expected[s].rotationLength) << "shot " << s;
        EXPECT_EQ(gFocusTracks[s].mode, expected[s].focusMode) << "shot " << s;
        EXPECT_EQ(gOrientationTracks[s].valueCount, expected[s].rotationKeys) << "shot " << s;
        EXPECT_EQ(gPositionTracks[s].mode, InterpolationMode::Linear) << "shot " << s;
        EXPECT_EQ(gOrientationTracks[s].mode, InterpolationMode::Linear) << "shot " << s;
    }
}

TEST_F(CameraTracks, OrientationTracksUseConsecutiveRotationKeys) {
    // Each entry is the one before it plus the key count of that earlier shot: shot 2 starts at 2
    // and has two keys, so shot 3 starts at 4. Shot 7 starts at 11 and ends on entry 12.
    const int firstEntry[kShotCount] = {0, 1, 2, 4, 6, 8, 9, 11};
    for (int s = 0; s < kShotCount; ++s) {
        const Track<Quat>& t = gOrientationTracks[s];
        for (int k = 0; k < t.valueCount; ++k)
            EXPECT_EQ(t.values[k], gRotationKeys[firstEntry[s] + k]) << "shot " << s << " key " << k;
    }
}

// Each of the 32 tracks registers one exit handler, in shot order (fov, focus, position,
// orientation), and that handler returns exactly that track's keys.
TEST_F(CameraTracks, EachTrackRegistersItsOwnExitHandler) {
    // The second build appends its handlers after those already registered, so the new ones fill
    // the slots from before up to after - 1.
    const int32_t before = gExitHandlers.count;
    buildCameraTracks();
    const int32_t after = gExitHandlers.count;
    ASSERT_EQ(after - before, 4 * kShotCount);

    // A null times pointer marks a track whose keys were given back. The kinds 0 to 3 follow the
    // registration order.
    auto emptied = [](int shot, int kind) {
        switch (kind) {
        case 0:
            return gFovTracks[shot].times == nullptr;
        case 1:
            return gFocusTracks[shot].times == nullptr;
        case 2:
            return gPositionTracks[shot].times == nullptr;
        default:
            return gOrientationTracks[shot].times == nullptr;
        }
    };
    // After handler h has run, tracks 0 to h must be empty and the later ones still whole. Track k
    // belongs to shot k / 4 and kind k % 4, so k = 6 is the position track of shot 1.
    for (int h = 0; h < after - before; ++h) {
        gExitHandlers.handlers[before + h]();
        for (int k = 0; k <= h; ++k) EXPECT_TRUE(emptied(k / 4, k % 4)) << "handler " << h << " track " << k;
        for (int k = h + 1; k < 4 * kShotCount; ++k)
            EXPECT_FALSE(emptied(k / 4, k % 4)) << "handler " << h << " track " << k;
    }

    // Put the tracks back for the other tests and drop the extra handlers again.
    gExitHandlers.count = before;
    // With the count reset first, this build reuses the slots of the handlers just run instead of
    // taking 32 more.
    buildCameraTracks();
    gExitHandlers.count = before;
}

}  // namespace

}  // namespace velorin
