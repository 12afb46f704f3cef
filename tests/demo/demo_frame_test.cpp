// Demo::frame as the scenes see it: one update per frame, one draw per view, the two stereo views
// apart by the eye offsets, each resolved into its own eye target, the left one given to the
// red/cyan combination first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "demo/demo.h"
#include "post/overlays.h"
#include "render/diagnostics/readback.h"
#include "render/diagnostics/shader_check.h"
#include "scenes/scene.h"
#include "support/cpu_image.h"
#include "support/small_demo.h"
#include "timeline/camera_tracks.h"

namespace velorin {

namespace {

struct ViewDraw {
    int32_t sceneTime;
    float eyeOffset;
    RenderTarget target;
};

// Stands in for a scene: records the calls and paints each view flat, red for a left eye (or the
// mono view), green for a right one, so that the views can be traced through the post-processing.
class RecordingScene : public Scene {
public:
    std::vector<int32_t> updates;
    std::vector<ViewDraw> draws;

    void update(Clock clock) override { updates.push_back(clock.sceneTime); }
    void draw(Clock clock, Camera camera, const RenderTarget& target) override {
        draws.push_back(ViewDraw{clock.sceneTime, camera.eyeOffset, target});
        const bool right = camera.eyeOffset > 0.0f;
        device->clear(target.framebuffer, right ? 0.0f : 3.0f, right ? 3.0f : 0.0f);
    }
};

std::vector<float> readTexture(RenderDevice& device, FramebufferHandle framebuffer, int width, int height) {
    std::vector<float> pixels(static_cast<size_t>(width) * height * 4);
    device.bindFramebuffer(framebuffer);
    finishGpuWork();
    setReadAttachment(0);
    readFramebufferRgba32f(0, 0, width, height, pixels.data());
    return pixels;
}

class DemoFrameTest : public SmallDemoTest {
protected:
    // A shot of `scene` with the camera tracks of shot `tracks`, starting at `start`.
    Shot recordingShot(RecordingScene& scene, int tracks, int32_t start) {
        scene.device = &device_;
        Shot shot;
        shot.start = start;
        shot.scene = &scene;
        shot.dofScale = 0.004f;
        shot.fovTrack = &gFovTracks[tracks];
        shot.focusTrack = &gFocusTracks[tracks];
        shot.positionTrack = &gPositionTracks[tracks];
        shot.orientationTrack = &gOrientationTracks[tracks];
        return shot;
    }
    // Plays the first shot's camera with the recording scene, 500 ms into the scene's own time.
    // The shot goes in before loading, so it comes before the timeline's own shots.
    void loadWithRecorder(Demo& demo) {
        Shot shot = recordingShot(recorder, 0, 0);
        shot.sceneTimeOffset = 500;
        ASSERT_TRUE(demo.timeline.add(shot));
        demo.load(config_, kDemoAssetFolder);
        ASSERT_EQ(demo.timeline.shotAt(kFrameTime)->scene, &recorder);
    }
    // One frame at kFrameTime, which must update the scene once, at the shot's scene time.
    void playFrame(Demo& demo) {
        Clock clock;
        clock.elapsed = clock.now = kFrameTime;
        demo.frame(clock);
        ASSERT_EQ(recorder.updates.size(), 1u);
        EXPECT_EQ(recorder.updates[0], kFrameTime + 500);
    }
    // Between the title card and the cut: the picture is faded in and has nothing on top.
    static constexpr int32_t kFrameTime = 21000;
    RecordingScene recorder;
};

TEST_F(DemoFrameTest, MonoUpdatesOnceAndDrawsOnceWithoutEyeOffset) {
    Demo demo(device_);
    loadWithRecorder(demo);
    playFrame(demo);
    ASSERT_EQ(recorder.draws.size(), 1u);
    EXPECT_EQ(recorder.draws[0].sceneTime, kFrameTime + 500);
    EXPECT_EQ(recorder.draws[0].eyeOffset, 0.0f);
    EXPECT_EQ(recorder.draws[0].target.framebuffer, demo.sceneTarget.framebuffer);
}

// Rendering chosen times: the frame's own update of t's shot, each earlier shot's update replayed
// once at its last millisecond before it, and never again for later times. Two recording shots
// go in before the timeline's own, so that nothing but them is updated or drawn.
TEST_F(DemoFrameTest, ChosenTimesReplayEachEarlierShotOnceAndUpdateTheirOwnShotOnce) {
    Demo demo(device_);
    RecordingScene second;
    const Shot first = recordingShot(recorder, 0, 0);
    const Shot next = recordingShot(second, 1, first.duration());
    ASSERT_TRUE(demo.timeline.add(first));
    ASSERT_TRUE(demo.timeline.add(next));
    demo.load(config_, kDemoAssetFolder);
    // Two times in the second shot without a title card: the cards' blending would stay set in
    // the shared context for the tests after this one.
    int32_t b = next.start;
    while (overlayVisible(overlayParametersAt(static_cast<float>(b))) ||
           overlayVisible(overlayParametersAt(static_cast<float>(b + 40))))
        b += 100;
    ASSERT_LT(b + 80, next.start + next.duration());

    DemoSeek seek;
    EXPECT_EQ(demo.updateTime(1000, seek), &demo.timeline.shot(0));
    EXPECT_EQ(recorder.updates, std::vector<int32_t>{1000});
    EXPECT_TRUE(recorder.draws.empty()) << "an update alone draws nothing";

    demo.renderTime(b, seek);
    demo.renderTime(b + 40, seek);
    EXPECT_EQ(demo.updateTime(b + 80, seek), &demo.timeline.shot(1));
    EXPECT_EQ(recorder.updates, (std::vector<int32_t>{1000, next.start - 1}))
        << "the first shot's update is replayed once, at its last millisecond";
    EXPECT_TRUE(recorder.draws.empty());
    const int32_t s0 = b - next.start;
    EXPECT_EQ(second.updates, (std::vector<int32_t>{s0, s0 + 40, s0 + 80}))
        << "one update per chosen time, at its scene time";
    ASSERT_EQ(second.draws.size(), 2u) << "the two rendered times drew, the updated one did not";
    EXPECT_EQ(second.draws[1].sceneTime, s0 + 40);
    EXPECT_EQ(seek.replayedShots, 1);
}

TEST_F(DemoFrameTest, AnaglyphUpdatesOnceAndDrawsBothEyesIntoTheirOwnTargets) {
    config_.stereoMode = 1;
    Demo demo(device_);
    loadWithRecorder(demo);
    ASSERT_FALSE(overlayVisible(overlayParametersAt(static_cast<float>(kFrameTime))));
    playFrame(demo);
    ASSERT_EQ(recorder.draws.size(), 2u);
    const float offsets[2] = {-0.06f, 0.06f};
    for (int eye = 0; eye < 2; ++eye) {
        const ViewDraw& d = recorder.draws[eye];
        EXPECT_EQ(d.eyeOffset, offsets[eye]) << "view " << eye;
        EXPECT_EQ(d.sceneTime, kFrameTime + 500) << "view " << eye;
        EXPECT_EQ(d.target.framebuffer, demo.sceneTarget.framebuffer) << "view " << eye;
        EXPECT_EQ(d.target.width, demo.internalWidth) << "view " << eye;
        EXPECT_EQ(d.target.height, demo.internalHeight) << "view " << eye;
    }

    // The left (red) view in the left eye texture, the right (green) one in the right.
    const int w = demo.internalWidth, h = demo.internalHeight;
    const CpuImage left = CpuImage::fromFloats(w, h, 4, readTexture(device_, demo.leftEyeFramebuffer, w, h));
    const CpuImage right = CpuImage::fromFloats(w, h, 4, readTexture(device_, demo.rightEyeFramebuffer, w, h));
    EXPECT_GT(left.at(w / 2, h / 2, 0), 3.0 * left.at(w / 2, h / 2, 1));
    EXPECT_GT(right.at(w / 2, h / 2, 1), 3.0 * right.at(w / 2, h / 2, 0));

    // The window holds the combination with the left texture as the first, red-filtered eye.
    const double ml[3][3] = {{0.437, 0.449, 0.164}, {-0.062, -0.062, -0.024}, {-0.048, -0.050, -0.017}};
    const double mr[3][3] = {{-0.011, -0.032, -0.007}, {0.377, 0.761, 0.009}, {-0.026, -0.093, 1.234}};
    std::vector<uint8_t> window(static_cast<size_t>(kWidth) * kHeight * 4);
    device_.bindFramebuffer(FramebufferHandle{});
    readBackBufferRgba8(kWidth, kHeight, window.data());
    for (const int x : {8, kWidth / 2, kWidth - 9}) {
        const int y = kHeight / 2;
        const double u = (x + 0.5) / kWidth, v = (y + 0.5) / kHeight;
        for (int row = 0; row < 3; ++row) {
            double want = 0.0;
            for (int k = 0; k < 3; ++k)
                want += ml[row][k] * left.bilinear(u, v, k) + mr[row][k] * right.bilinear(u, v, k);
            const int got = window[(static_cast<size_t>(y) * kWidth + x) * 4 + row];
            EXPECT_LE(std::abs(got - std::lround(std::clamp(want, 0.0, 1.0) * 255.0)), 2)
                << "x " << x << " channel " << row;
        }
    }
}

}  // namespace

}  // namespace velorin
