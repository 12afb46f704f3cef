#pragma once

#include <cstdint>

#include "math/quat.h"
#include "math/vec.h"
#include "timeline/camera.h"
#include "timeline/camera_tracks.h"
#include "timeline/track.h"

namespace velorin {

class Scene;

// The five scenes, numbered in the order the loading sequence hands them to `Timeline::build`.
enum class SceneId : int32_t {
    Street = 0,
    LampRow = 1,
    Bridge = 2,
    Railway = 3,
    SkatePark = 4,
};
constexpr int kSceneCount = 5;

// "street", "lampRow", "bridge", "railway", "skatePark"; "unknown" outside the range.
const char* sceneName(SceneId id);

// One camera shot: which scene, when it starts, and the four tracks that move the camera. The
// tracks are static objects; the scene belongs to the Demo. `sceneId` names the scene without
// needing the object, so tools can describe a shot without building any scene.
struct Shot {
    int32_t start = 0;            // demo time (ms) at which the shot begins
    int32_t sceneTimeOffset = 0;  // added to the shot-local time handed to the scene
    Scene* scene = nullptr;
    SceneId sceneId = SceneId::Street;
    float dofScale = 0.0f;
    const Track<float>* fovTrack = nullptr;
    const Track<float>* focusTrack = nullptr;
    const Track<Vec3>* positionTrack = nullptr;
    const Track<Quat>* orientationTrack = nullptr;

    // The longest of the four tracks, at least 1 ms.
    int32_t duration() const;
    // Scene-local time for demo time `t`.
    int32_t sceneTime(int32_t t) const { return sceneTimeOffset + t - start; }
    // The mono camera (eye offset 0) at `localTime` = demo time - start.
    Camera evaluateCamera(int32_t localTime) const;
};

// The eight shots in playback order (the table is shot_table.cpp). Shot i moves its camera with
// the tracks of index i; each start is the sum of the durations before it.
struct ShotRow {
    int32_t start;
    SceneId scene;
    float dofScale;
};

extern const ShotRow kShotTable[kShotCount];

// The largest dofScale of the table: how far the depth of field's blurs must be able to reach.
float largestShotDofScale();

}  // namespace velorin
