#pragma once

// Usage (the Demo owns one Timeline; scenes only read cameras and curves):
//
//   Timeline timeline;                        // with the Demo: room for 512 shots
//   Scene* scenes[kSceneCount] = {street, lampRow, bridge, railway, skatePark};
//   timeline.build(scenes);                   // once, after the five scenes exist
//
//   // every frame, t = demo time in ms:
//   const Shot* shot = timeline.shotAt(t);
//   Camera camera = shot->evaluateCamera(t - shot->start);
//   clock.sceneTime = shot->sceneTime(t);
//   shot->scene->update(clock);
//   shot->scene->draw(clock, camera, target);   // stereo: camera.eyeOffset = -0.06f, then +0.06f
//
//   // inside a scene's draw:
//   CameraMatrices m = cameraMatrices(camera, width / float(height), 0.1f);
//
// The camera tracks and the rotation keys are built by static initialisers (camera_tracks.h,
// rotation_keys.h); the parameter curves of curves.h are filled by initCurves() during loading.

#include <cstdint>

#include "timeline/shot.h"

namespace velorin {

class Timeline {
public:
    static constexpr int32_t kCapacity = 512;

    Timeline();
    ~Timeline();
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    // Appends a copy of `shot`; false (and nothing stored) once the storage is full.
    bool add(const Shot& shot);
    // Appends the eight shots of the demo. `scenes` lists street, lamp row, bridge, railway and
    // skate park, in that order; entries may be null where no scene object is needed (tools).
    void build(Scene* const scenes[kSceneCount]);

    // The shot playing at demo time t: found by summing durations, so from the end of the last
    // shot on it stays the last one. Null only for an empty timeline.
    const Shot* shotAt(int32_t t) const;
    // Index of shotAt(t), -1 for an empty timeline.
    int32_t shotIndexAt(int32_t t) const;

    int32_t count() const { return shotCount; }
    const Shot& shot(int32_t i) const { return shots[i]; }

private:
    Shot* shots = nullptr;
    int32_t shotCount = 0;
};

}  // namespace velorin
