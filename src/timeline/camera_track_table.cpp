/*
 * Holds the camera keys as plain arrays and ties them together in one row per shot. The digit
 * ending an array's name is the index of the shot that uses it. Rows store bare pointers with
 * separate counts, so a count must be changed together with its arrays. Orientation values are not
 * here: a row gives only their gaps and the index of its first entry in the rotation-key table.
 */
#include "timeline/camera_tracks.h"

namespace velorin {

// Key data of the eight shots. Gaps are milliseconds between consecutive keys; a single key at 0
// makes a constant track.

namespace {

// Shared by each track with a single key, whatever its value type.
const int32_t kHold[] = {0};

const float kFov0[] = {0.4886922f};  // 28 degrees
const float kFov1[] = {0.1221731f};  //  7
const float kFov2[] = {0.1221731f};  //  7
const float kFov3[] = {0.6283185f};  // 36
const float kFov4[] = {0.5061455f};  // 29
const float kFov5[] = {0.5585054f};  // 32
const float kFov6[] = {0.6806784f};  // 39
const float kFov7[] = {1.047198f};   // 60

const float kFocus0[] = {7.0f};
// Gaps add up to key times: 0, 10000 and 5000 place the keys at 0, 10000 and 15000 ms.
const int32_t kFocusGaps1[] = {0, 10000, 5000};
const float kFocus1[] = {1.0f, 5.0f, 7.0f};
const float kFocus2[] = {35.0f};
const int32_t kFocusGaps3[] = {0, 20000};
const float kFocus3[] = {12.9f, 9.3f};
// Keys fall at 0, 5000 and 7000 ms, so the focus moves from 10.8 to 55 within the last two
// seconds.
const int32_t kFocusGaps4[] = {0, 5000, 2000};
const float kFocus4[] = {12.2f, 10.8f, 55.0f};
const int32_t kFocusGaps5[] = {0, 5000, 5000};
const float kFocus5[] = {8.5f, 24.7f, 28.2f};
const float kFocus6[] = {21.6f};
const float kFocus7[] = {30.0f};

const int32_t kPositionGaps0[] = {0, 24000};
const Vec3 kPosition0[] = {{-4.832f, 1.121f, 18.643f}, {-4.556f, 1.2f, 16.87f}};
const int32_t kPositionGaps1[] = {0, 15000};
const Vec3 kPosition1[] = {{-0.874158f, 3.99903f, -7.80844f}, {-1.13384f, 4.0195f, -7.79628f}};
// The one shot whose camera stays in place; it only turns, over the 14 seconds of kRotationGaps2.
const Vec3 kPosition2[] = {{-2.6f, 1.6f, -35.0f}};
const int32_t kPositionGaps3[] = {0, 20000};
const Vec3 kPosition3[] = {{0.56f, 1.43438f, -6.36722f}, {1.0f, 1.5f, -2.0f}};
const int32_t kPositionGaps4[] = {0, 18500};
const Vec3 kPosition4[] = {{-6.201f, 0.797f, 33.318f}, {-5.837f, 0.967f, 31.182f}};
const int32_t kPositionGaps5[] = {0, 18000};
const Vec3 kPosition5[] = {{-9.61f, 1.0f, 14.657f}, {-9.34f, 1.0f, 13.23f}};
const int32_t kPositionGaps6[] = {0, 22000};
const Vec3 kPosition6[] = {{27.869f, 1.203f, 9.777f}, {26.094f, 1.429f, 8.297f}};
const int32_t kPositionGaps7[] = {0, 25000};
const Vec3 kPosition7[] = {{1.347f, 1.13f, -11.401f}, {2.047f, 1.135f, -9.764f}};

const int32_t kRotationGaps2[] = {0, 14000};
const int32_t kRotationGaps3[] = {0, 20000};
const int32_t kRotationGaps4[] = {0, 18500};
const int32_t kRotationGaps6[] = {0, 22000};
const int32_t kRotationGaps7[] = {0, 25000};

}  // namespace

// The last column is the running sum of the rotation counts before it: counts 1, 1, 2, 2, 2, 1, 2,
// 2 give starts 0, 1, 2, 4, 6, 8, 9, 11, and 13 keys in total. Adding a rotation key to one shot
// therefore shifts the start of each later row.
const CameraTrackData kCameraTrackData[kShotCount] = {
    // fov             focus                       position                        rotation
    {1, kHold, kFov0, 1, kHold, kFocus0, 2, kPositionGaps0, kPosition0, 1, kHold, 0},
    {1, kHold, kFov1, 3, kFocusGaps1, kFocus1, 2, kPositionGaps1, kPosition1, 1, kHold, 1},
    {1, kHold, kFov2, 1, kHold, kFocus2, 1, kHold, kPosition2, 2, kRotationGaps2, 2},
    {1, kHold, kFov3, 2, kFocusGaps3, kFocus3, 2, kPositionGaps3, kPosition3, 2, kRotationGaps3, 4},
    {1, kHold, kFov4, 3, kFocusGaps4, kFocus4, 2, kPositionGaps4, kPosition4, 2, kRotationGaps4, 6},
    {1, kHold, kFov5, 3, kFocusGaps5, kFocus5, 2, kPositionGaps5, kPosition5, 1, kHold, 8},
    {1, kHold, kFov6, 1, kHold, kFocus6, 2, kPositionGaps6, kPosition6, 2, kRotationGaps6, 9},
    {1, kHold, kFov7, 1, kHold, kFocus7, 2, kPositionGaps7, kPosition7, 2, kRotationGaps7, 11},
};

}  // namespace velorin
