/*
 * Derives a shot's length and camera from its four tracks. All four pointers must be set before
 * either is asked for, since they are followed unchecked.
 */
#include "timeline/shot.h"

namespace velorin {

const char* sceneName(SceneId id) {
    switch (id) {
    case SceneId::Street:
        return "street";
    case SceneId::LampRow:
        return "lampRow";
    case SceneId::Bridge:
        return "bridge";
    case SceneId::Railway:
        return "railway";
    case SceneId::SkatePark:
        return "skatePark";
    }
    return "unknown";
}

int32_t Shot::duration() const {
    // Starting at 1 gives even a shot with keyless tracks a slot in the timeline's summed
    // durations.
    int32_t longest = 1;
    const int32_t lengths[4] = {fovTrack->length(), focusTrack->length(), positionTrack->length(),
                                orientationTrack->length()};
    for (int32_t len : lengths)
        if (len > longest) longest = len;
    return longest;
}

// All tracks are sampled at the same local time; one shorter than the shot holds its last key or
// repeats, depending on its loop count.
Camera Shot::evaluateCamera(int32_t localTime) const {
    Camera camera;
    camera.position = positionTrack->evaluate(localTime);
    camera.rotation = orientationTrack->evaluate(localTime);
    camera.fieldOfView = fovTrack->evaluate(localTime);
    camera.focusDistance = focusTrack->evaluate(localTime);
    camera.dofScale = dofScale;
    camera.eyeOffset = 0.0f;
    return camera;
}

}  // namespace velorin
