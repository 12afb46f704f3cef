// The profile's pass table against what a frame really draws: every draw call and clear of a whole
// frame happens inside one of the marked passes, mono and stereo, in every scene, and no pass opens
// inside another (the profile times only the outermost one).
#include <gtest/gtest.h>

#include <set>

#include "demo/demo.h"
#include "post/post_passes.h"
#include "render/diagnostics/gl_call_log.h"
#include "scene/scene_passes.h"
#include "support/small_demo.h"

namespace velorin {

namespace {

long long gInsidePasses = 0;
long long gOpenedAt = 0;
int gDepth = 0;
std::set<FramePass> gEntered;
std::set<FramePass> gNested;  // entered while another pass was open: the profile would not time them

long long drawsAndClears() {
    return glCallCount("glDrawArraysInstanced") + glCallCount("glDrawElementsInstanced") + glCallCount("glClear");
}

void countInside(FramePass pass, int32_t, bool begin) {
    if (begin) {
        gEntered.insert(pass);
        if (gDepth > 0) gNested.insert(pass);
        if (gDepth++ == 0) gOpenedAt = drawsAndClears();
    } else if (--gDepth == 0) {
        gInsidePasses += drawsAndClears() - gOpenedAt;
    }
}

class FramePassCoverage : public SmallDemoTest {};

}  // namespace

TEST_F(FramePassCoverage, EveryDrawOfAFrameIsInsideAPass) {
    for (const int stereo : {0, 1}) {
        config_.stereoMode = stereo;
        Demo demo(device_);
        demo.load(config_, kDemoAssetFolder);
        DemoSeek seek;
        // One time in each scene (bridge, street, skate park, railway, lamp row) and the title card.
        for (const int32_t t : {12000, 27000, 46000, 63000, 100500, 144000}) {
            SCOPED_TRACE(::testing::Message() << (stereo ? "stereo" : "mono") << " at " << t);
            const Clock clock = demo.seek(t, seek);
            gInsidePasses = 0;
            gDepth = 0;
            gEntered.clear();
            gNested.clear();
            startGlCallLog();
            framePassHook = countInside;
            demo.frame(clock);
            framePassHook = nullptr;
            const long long total = drawsAndClears();
            stopGlCallLog();
            EXPECT_GT(total, 0);
            EXPECT_EQ(gInsidePasses, total) << "draws or clears outside every pass";
            EXPECT_EQ(gDepth, 0);
            for (FramePass pass : gNested)
                ADD_FAILURE() << framePassInfo(pass).name << " is entered inside another pass";
            EXPECT_EQ(gEntered.count(scenePass(ScenePass::ShadowMap)),
                      gEntered.count(scenePass(ScenePass::ShadowBlur)));
            for (FramePass pass :
                 {scenePass(ScenePass::LitScene), scenePass(ScenePass::ScatteringMarch),
                  scenePass(ScenePass::ScatteringBlur), scenePass(ScenePass::ScatteringComposite),
                  postPass(PostPass::CircleOfConfusion), postPass(PostPass::CocDilation),
                  postPass(PostPass::DofBlurNear), postPass(PostPass::DofBlurFar), postPass(PostPass::DofComposite),
                  postPass(PostPass::Grading), postPass(PostPass::AntiAliasing), postPass(PostPass::OutputCopy),
                  &demoPassRow(DemoPass::Overlays).mark})
                EXPECT_TRUE(gEntered.count(pass)) << framePassInfo(pass).name;
            EXPECT_EQ(gEntered.count(&demoPassRow(DemoPass::Anaglyph).mark), static_cast<std::size_t>(stereo));
        }
    }
}

}  // namespace velorin
