/*
 * Turns a time into a picture: the timeline picks the shot, the shot gives the camera and the
 * scene time, the scene is updated, and the pass table draws in stages. A chosen time goes through
 * seek first, which replays the last update of earlier shots because scenes change shared
 * materials. DemoSeek carries how far that replay has got, so a caller keeps one state across its
 * ascending times.
 */
#include "demo/demo.h"

#include "render/render_device.h"
#include "render/window_config.h"

namespace velorin {

namespace {
constexpr float kEyeOffset = 0.06f;
}  // namespace

Demo::Demo(RenderDevice& renderDevice)
    : device(&renderDevice),
      meshLoader(renderDevice),
      shaderTable(renderDevice, kSceneLightProfiles),
      textureSetLoader(renderDevice) {}

void Demo::frame(Clock clock) {
    const int32_t t = clock.elapsed;
    const Shot* shot = timeline.shotAt(t);
    if (!shot) return;
    Camera camera = shot->evaluateCamera(t - shot->start);
    clock.sceneTime = shot->sceneTime(t);
    // Once per frame and before any view is drawn, so both eyes show the same scene state.
    updateScene(*shot, clock);

    const RenderTarget final{FramebufferHandle{}, 0, 0, config->windowWidth, config->windowHeight};
    if (config->stereoMode == 0) {
        PassView view{shot, clock, camera, final, TextureHandle{}};
        runDemoPasses(*this, PassStage::EachView, view);
    } else {
        PassView left{shot, clock, camera, RenderTarget{leftEyeFramebuffer, 0, 0, internalWidth, internalHeight},
                      TextureHandle{}};
        // The eyes share the shot's camera and differ only in this offset: -0.06 here, +0.06 for
        // the right.
        left.camera.eyeOffset = -kEyeOffset;
        runDemoPasses(*this, PassStage::EachView, left);
        PassView right{shot, clock, camera, RenderTarget{rightEyeFramebuffer, 0, 0, internalWidth, internalHeight},
                       TextureHandle{}};
        right.camera.eyeOffset = kEyeOffset;
        runDemoPasses(*this, PassStage::EachView, right);
    }
    PassView window{shot, clock, camera, final, TextureHandle{}};
    // Has to follow both eye views, whose framebuffers are filled above; the Frame stage then runs
    // once in either mode.
    if (config->stereoMode != 0) runDemoPasses(*this, PassStage::Stereo, window);
    runDemoPasses(*this, PassStage::Frame, window);
}

Clock Demo::seek(int32_t t, DemoSeek& state) {
    const int32_t shotIndex = timeline.shotIndexAt(t);
    // With replayedShots at 2 and t in shot 5, shots 2, 3 and 4 are updated and the count becomes
    // 5, so another time in shot 5 replays nothing.
    replayShotUpdates(state.replayedShots, shotIndex);
    if (shotIndex > state.replayedShots) state.replayedShots = shotIndex;
    Clock clock;
    clock.now = t;
    clock.elapsed = t;
    return clock;
}

void Demo::renderTime(int32_t t, DemoSeek& state) { frame(seek(t, state)); }

const Shot* Demo::updateTime(int32_t t, DemoSeek& state) {
    Clock clock = seek(t, state);
    const Shot* shot = timeline.shotAt(t);
    if (!shot) return nullptr;
    clock.sceneTime = shot->sceneTime(t);
    updateScene(*shot, clock);
    return shot;
}

// The range is clipped to the timeline at both ends. A shot that starts at 1000 and lasts 500 is
// updated at 1499.
void Demo::replayShotUpdates(int32_t firstShot, int32_t endShot) {
    for (int32_t i = firstShot < 0 ? 0 : firstShot; i < endShot && i < timeline.count(); ++i) {
        const Shot& shot = timeline.shot(i);
        // The last millisecond of the shot: the state playback leaves behind when it moves on.
        const int32_t last = shot.start + shot.duration() - 1;
        Clock clock;
        clock.elapsed = last;
        clock.now = last;
        clock.sceneTime = shot.sceneTime(last);
        updateScene(shot, clock);
    }
}

}  // namespace velorin
