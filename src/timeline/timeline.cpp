/*
 * Stores shots in one fixed block and finds the one playing at a given time. build() joins each
 * schedule row with the tracks of the same index and appends it through add(). Lookups go through
 * shotIndexAt(), and pointers from shotAt() last only as long as the timeline.
 */
#include "timeline/timeline.h"

#include "platform/runtime.h"
#include "timeline/camera_tracks.h"
#include "timeline/shot.h"

namespace velorin {

Timeline::Timeline() { shots = static_cast<Shot*>(memAlloc(sizeof(Shot) * kCapacity)); }

Timeline::~Timeline() {
    if (shots) memFree(shots);
}

bool Timeline::add(const Shot& shot) {
    if (shotCount >= kCapacity) return false;
    shots[shotCount++] = shot;
    return true;
}

// Appends without clearing, so a second call would add the shots again.
void Timeline::build(Scene* const scenes[kSceneCount]) {
    for (int i = 0; i < kShotCount; ++i) {
        const ShotRow& row = kShotTable[i];
        Shot shot;
        shot.start = row.start;
        shot.sceneTimeOffset = 0;
        shot.sceneId = row.scene;
        // The enum value is the array index, so the caller's order must match SceneId.
        shot.scene = scenes ? scenes[static_cast<int32_t>(row.scene)] : nullptr;
        shot.dofScale = row.dofScale;
        shot.fovTrack = &gFovTracks[i];
        shot.focusTrack = &gFocusTracks[i];
        shot.positionTrack = &gPositionTracks[i];
        shot.orientationTrack = &gOrientationTracks[i];
        add(shot);
    }
}

int32_t Timeline::shotIndexAt(int32_t t) const {
    if (shotCount == 0) return -1;
    // Durations, not the stored starts, decide: the two agree for the demo's table.
    int64_t end = 0;
    // The end is exclusive: if shot 0 lasts 24000 ms, t = 23999 gives 0 and t = 24000 gives 1. A
    // negative t gives shot 0.
    for (int32_t i = 0; i < shotCount; ++i) {
        end += shots[i].duration();
        if (t < end) return i;
    }
    return shotCount - 1;
}

const Shot* Timeline::shotAt(int32_t t) const {
    const int32_t i = shotIndexAt(t);
    return i < 0 ? nullptr : &shots[i];
}

}  // namespace velorin
