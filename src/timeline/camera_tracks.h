#pragma once

#include <cstdint>

#include "math/quat.h"
#include "math/vec.h"
#include "timeline/track.h"

namespace velorin {

constexpr int kShotCount = 8;

// Key data of one shot's four camera tracks: key counts, time gaps (ms, the first one 0) and values.
// Orientation values are `rotationKeyCount` consecutive entries of the rotation-key table.
struct CameraTrackData {
    int32_t fovCount;
    const int32_t* fovGaps;
    const float* fovValues;  // radians
    int32_t focusCount;
    const int32_t* focusGaps;
    const float* focusValues;
    int32_t positionCount;
    const int32_t* positionGaps;
    const Vec3* positionValues;
    int32_t rotationCount;
    const int32_t* rotationGaps;
    int32_t firstRotationKey;
};

extern const CameraTrackData kCameraTrackData[kShotCount];

// The camera tracks of shot i (field of view, focus distance, position, orientation).
extern Track<float> gFovTracks[kShotCount];
extern Track<float> gFocusTracks[kShotCount];
extern Track<Vec3> gPositionTracks[kShotCount];
extern Track<Quat> gOrientationTracks[kShotCount];

// Static initialiser: builds the 32 tracks shot by shot (fov, focus, position, orientation) and
// registers an exit handler for each. Reads the rotation-key table, so it runs after that is built.
void buildCameraTracks();

}  // namespace velorin
