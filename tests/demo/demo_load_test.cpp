/*
 * Loads a whole Demo at a small size and checks both the sequence of loading steps and what exists
 * afterwards. The fixture installs an observer that copies the state of the loading screen into
 * file-level vectors after every step, and the tests read them once the load has returned. The
 * stereo mode must be set in the configuration before the load, because it decides whether the eye
 * targets are created.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "demo/demo.h"
#include "demo/loading_state.h"
#include "support/small_demo.h"

namespace velorin {

namespace {

// The three vectors grow together, one entry per step, so index n - 1 belongs to step n. They are
// globals because the observer is a free function with no access to the fixture.
std::vector<int> gSteps;
std::vector<float> gProgress;
std::vector<ProgramHandle> gPrograms;

// Records, after every step, the step number and what the loading state drew with.
void recordStep(int n) {
    // If no uniform is called "progress", the -1 below is recorded and the comparison with n / 75
    // fails. Unnamed uniforms are skipped, since strcmp must not be given null.
    gSteps.push_back(n);
    float progress = -1.0f;
    for (int i = 0; i < gLoadingState->uniforms.count; ++i) {
        const Uniform& u = gLoadingState->uniforms.items[i];
        if (u.name && std::strcmp(u.name, "progress") == 0) progress = u.values.f[0];
    }
    gProgress.push_back(progress);
    gPrograms.push_back(gLoadingState->program);
}

class DemoLoad : public SmallDemoTest {
protected:
    void SetUp() override {
        SmallDemoTest::SetUp();
        // The vectors outlive a test, so they are emptied before the observer can add to them.
        gSteps.clear();
        gProgress.clear();
        gPrograms.clear();
        LoadingScreen::setStepObserver(recordStep);
    }
    void TearDown() override {
        // Removed first, so that later loads in the same process do not go on recording.
        LoadingScreen::setStepObserver(nullptr);
        SmallDemoTest::TearDown();
    }
};

}  // namespace

TEST_F(DemoLoad, MonoLoadTakesExactlySeventyFiveStepsAndCreatesNoEyeTargets) {
    const int meshesBefore = device_.meshes.count;  // the loading screen's own quad
    Demo demo(device_);
    demo.load(config_, kDemoAssetFolder);

    // Guards the indexing in the loop, which reads entries 0 to 74 of all three vectors.
    ASSERT_EQ(gSteps.size(), 75u);
    for (int n = 1; n <= 75; ++n) {
        EXPECT_EQ(gSteps[n - 1], n);
        // The bar counts finished steps: after step 15 it stands at 15 / 75 = 0.2, and after step
        // 75 at 1.
        EXPECT_FLOAT_EQ(gProgress[n - 1], static_cast<float>(n) / 75.0f) << "step " << n;
        // The loading-bar program is built in the first step and used from then on.
        EXPECT_EQ(gPrograms[n - 1], demo.shaderTable.program(ProgramSlot::LoadingBar)) << "step " << n;
    }
    EXPECT_EQ(LoadingScreen::stepCounter(), 75);

    EXPECT_EQ(demo.internalWidth, 64);
    EXPECT_EQ(demo.internalHeight, 48);
    EXPECT_EQ(demo.sceneTarget.width, 64);
    EXPECT_EQ(demo.sceneTarget.height, 48);
    EXPECT_EQ(device_.programs.count, 26);
    // Counted as a difference, because the device already held meshes before the Demo was made.
    EXPECT_EQ(device_.meshes.count - meshesBefore, 37);
    // A handle of -1 marks a target that was not created.
    EXPECT_EQ(demo.leftEyeTexture, TextureHandle{-1});
    EXPECT_EQ(demo.rightEyeTexture, TextureHandle{-1});
    EXPECT_EQ(demo.leftEyeFramebuffer, FramebufferHandle{-1});
    EXPECT_EQ(demo.rightEyeFramebuffer, FramebufferHandle{-1});
    EXPECT_EQ(demo.passes.overlays.program, demo.shaderTable.program(ProgramSlot::Overlay));
    EXPECT_EQ(demo.passes.overlays.quad.mesh, meshRecord(MeshRow::FullScreenQuad).mesh);
    EXPECT_EQ(demo.timeline.count(), 8);
    // Every set has eight handles, the set textures come first, in set order.
    for (int set = 0; set < kTextureSetCount; ++set)
        for (int k = 0; k < kTextureSetSlots; ++k)
            EXPECT_EQ(demo.textureSetLoader.texture(set, k), TextureHandle{set * 8 + k});
    // Set 0's random texture really has an image; its unused slots do not.
    EXPECT_EQ(device_.textures[demo.textureSetLoader.texture(0, 0)].width, 256);
    EXPECT_EQ(device_.textures[demo.textureSetLoader.texture(0, 1)].width, 0);
}

TEST_F(DemoLoad, AnaglyphLoadCreatesTheEyeTargetsAtInternalSize) {
    config_.stereoMode = 1;
    Demo demo(device_);
    demo.load(config_, kDemoAssetFolder);
    ASSERT_EQ(gSteps.size(), 75u);
    ASSERT_TRUE(demo.leftEyeTexture.valid());
    ASSERT_TRUE(demo.rightEyeTexture.valid());
    EXPECT_NE(demo.leftEyeTexture, demo.rightEyeTexture);
    for (FramebufferHandle fb : {demo.leftEyeFramebuffer, demo.rightEyeFramebuffer}) {
        // Checked before the handle is used as an index into the device's framebuffers.
        ASSERT_TRUE(fb.valid());
        EXPECT_EQ(device_.framebuffers[fb].width, demo.internalWidth);
        EXPECT_EQ(device_.framebuffers[fb].height, demo.internalHeight);
    }
}

}  // namespace velorin
