// A frame of the demo never makes the CPU wait for the GPU: no read-back, no finish, no query or
// fence wait, no state query that a threaded driver must answer by draining its queue. Checked
// over one frame of every shot (every scene), the black cut and the title card, mono and stereo,
// through the device's GL call log: every function a frame calls must be one that only queues work.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "post/depth_of_field.h"
#include "render/diagnostics/gl_call_log.h"
#include "render/diagnostics/gl_inspect.h"
#include "support/small_demo.h"
#include "timeline/shot.h"

namespace velorin {

namespace {

// What a frame may call: bindings, state, uniforms, clears and draws. glGetUniformLocation asks the
// program object, which the driver answers without the GPU.
const char* const kQueuingFunctions[] = {
    "glActiveTexture",
    "glBindBuffer",
    "glBindFramebuffer",
    "glBindTexture",
    "glBlendEquationSeparate",
    "glBlendFuncSeparate",
    "glClear",
    "glClearColor",
    "glColorMask",
    "glCullFace",
    "glDepthFunc",
    "glDepthMask",
    "glDisable",
    "glDisableVertexAttribArray",
    "glDrawArraysInstanced",
    "glDrawElementsInstanced",
    "glEnable",
    "glEnableVertexAttribArray",
    "glGetUniformLocation",
    "glPolygonMode",
    "glPolygonOffset",
    "glUniform1fv",
    "glUniform1iv",
    "glUniform2fv",
    "glUniform2iv",
    "glUniform3fv",
    "glUniform3iv",
    "glUniform4fv",
    "glUniform4iv",
    "glUniformMatrix4fv",
    "glUseProgram",
    "glVertexAttribPointer",
    "glViewport",
};

// Calls of the device's table that wait for the GPU or drain the command queue. The table has no
// read-back (glReadPixels), finish, query or fence function at all; only the tools read the
// finished frame, with their own calls.
const char* const kWaitingFunctions[] = {"glGetIntegerv", "glGetProgramiv", "glGetShaderiv",
                                         "glCheckFramebufferStatus"};

bool queues(const std::string& name) {
    return std::any_of(std::begin(kQueuingFunctions), std::end(kQueuingFunctions),
                       [&](const char* allowed) { return name == allowed; });
}

class FrameSync : public SmallDemoTest {};

}  // namespace

TEST_F(FrameSync, NoFrameOfAnyShotWaitsForTheGpuMonoOrStereo) {
    // Large enough for the first shots' depth of field to dilate, so that the reach tiles are drawn.
    config_.renderWidth = 320;
    config_.renderHeight = 180;
    ASSERT_GT(cocDilationSize(config_.renderHeight, kShotTable[0].dofScale), 0);
    // 1.5 s into every shot, the black cut and the title card, in playback order.
    std::vector<int32_t> times = {24000, 27000};
    for (const ShotRow& row : kShotTable) times.push_back(row.start + 1500);
    std::sort(times.begin(), times.end());
    for (const int stereo : {0, 1}) {
        config_.stereoMode = stereo;
        Demo demo(device_);
        demo.load(config_, kDemoAssetFolder);
        DemoSeek seek;
        for (const int32_t t : times) {
            SCOPED_TRACE(::testing::Message() << (stereo ? "stereo" : "mono") << " at " << t);
            const Clock clock = demo.seek(t, seek);
            startGlCallLog();
            demo.frame(clock);
            const std::vector<std::string> called = glCalledFunctions();
            long long waits = 0;
            for (const char* name : kWaitingFunctions) waits += glCallCount(name);
            const long long draws = glCallCount("glDrawArraysInstanced") + glCallCount("glDrawElementsInstanced");
            stopGlCallLog();
            EXPECT_GT(draws, 20) << "the frame drew next to nothing: the check would prove little";
            EXPECT_EQ(waits, 0);
            for (const std::string& name : called) EXPECT_TRUE(queues(name)) << name << " in a frame";
        }
    }
}

// The check sees a call outside the list: a state query made between frames is named by the log
// and fails the list, however many calls came before it.
TEST_F(FrameSync, TheCallLogNamesEveryFunctionCalled) {
    Demo demo(device_);
    demo.load(config_, kDemoAssetFolder);
    startGlCallLog();
    for (int32_t shot = 0; shot < kShotCount; ++shot) {
        Clock clock;
        clock.now = clock.elapsed = kShotTable[shot].start + 1500;
        demo.frame(clock);
    }
    const long long frameCalls = glCallTotal();
    glIntegerState(0x84E0);  // GL_ACTIVE_TEXTURE
    const std::vector<std::string> called = glCalledFunctions();
    stopGlCallLog();
    EXPECT_GT(frameCalls, kGlCallLogCapacity) << "the frames should run past the logged records";
    EXPECT_NE(std::find(called.begin(), called.end(), "glGetIntegerv"), called.end());
    EXPECT_FALSE(queues("glGetIntegerv"));
    for (const std::string& name : called) {
        if (name == "glGetIntegerv") continue;
        EXPECT_TRUE(queues(name)) << name;
    }
}

}  // namespace velorin
