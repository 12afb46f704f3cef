/*
 * Turns each row of the camera key table into four global tracks and registers a handler that
 * destroys each track at exit. The shot index is a template parameter, so each shot gets its own
 * build function and its own four release functions.
 */
#include "timeline/camera_tracks.h"

#include <utility>

#include "platform/runtime.h"
#include "timeline/rotation_keys.h"

namespace velorin {

Track<float> gFovTracks[kShotCount];
Track<float> gFocusTracks[kShotCount];
Track<Vec3> gPositionTracks[kShotCount];
Track<Quat> gOrientationTracks[kShotCount];

namespace {

// Exit handlers take no arguments, so each track gets its own instance.
template <int S>
void releaseFovTrack() {
    gFovTracks[S].destroy();
}
template <int S>
void releaseFocusTrack() {
    gFocusTracks[S].destroy();
}
template <int S>
void releasePositionTrack() {
    gPositionTracks[S].destroy();
}
template <int S>
void releaseOrientationTrack() {
    gOrientationTracks[S].destroy();
}

template <int S>
void buildShotTracks() {
    const CameraTrackData& d = kCameraTrackData[S];
    gFovTracks[S] = Track<float>(d.fovCount, d.fovGaps, d.fovValues);
    registerExitHandler(&releaseFovTrack<S>);
    gFocusTracks[S] = Track<float>(d.focusCount, d.focusGaps, d.focusValues);
    registerExitHandler(&releaseFocusTrack<S>);
    gPositionTracks[S] = Track<Vec3>(d.positionCount, d.positionGaps, d.positionValues);
    registerExitHandler(&releasePositionTrack<S>);
    // Points into the shared rotation table at this shot's first key; the track takes
    // rotationCount consecutive entries from there.
    gOrientationTracks[S] = Track<Quat>(d.rotationCount, d.rotationGaps, &gRotationKeys[d.firstRotationKey]);
    registerExitHandler(&releaseOrientationTrack<S>);
}

// The comma fold runs left to right, so shots are built strictly from 0 to 7.
template <int... S>
void buildAllShots(std::integer_sequence<int, S...>) {
    (buildShotTracks<S>(), ...);
}

}  // namespace

void buildCameraTracks() { buildAllShots(std::make_integer_sequence<int, kShotCount>{}); }

}  // namespace velorin
