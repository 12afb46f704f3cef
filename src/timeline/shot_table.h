#pragma once

#include <cstdint>

#include "timeline/camera_tracks.h"
#include "timeline/shot.h"

// The eight shots in playback order. Shot i moves its camera with the tracks of index i; each
// start is the sum of the durations before it.
struct ShotRow {
    int32_t start;
    SceneId scene;
    float dofScale;
};

extern const ShotRow kShotTable[kShotCount];
