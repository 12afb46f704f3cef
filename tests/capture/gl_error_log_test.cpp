// One frame of every shot through the real capture tool, in both output modes and at both ends of
// the quality setting, at a tiny size (where the post chain's smallest targets run out of pixels
// first). The tool collects the driver's debug output and fails on any GL error; the driver is also
// asked to print its errors, so a tool that stopped checking would still be caught.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "timeline/shot.h"
#include "tool_process.h"

namespace velorin {

namespace {

constexpr int kCaptureTimeoutMs = 1500000;

}  // namespace

TEST(CaptureGlErrors, EveryShotInMonoAndAnaglyphAtLowAndHighRaisesNone) {
    std::string times;
    for (const ShotRow& shot : kShotTable) times += (times.empty() ? "" : ",") + std::to_string(shot.start + 1500);
    setenv("MESA_DEBUG", "1", 1);
    for (const char* quality : {"low", "high"}) {
        for (bool stereo : {false, true}) {
            SCOPED_TRACE(std::string(quality) + (stereo ? " anaglyph" : " mono"));
            ScratchDir scratch("velorin-gl-errors");
            ASSERT_FALSE(scratch.path().empty());
            std::vector<std::string> args = {"--size", "64x36", "--quality", quality,
                                             "--at",   times,   "--out",     scratch.path() + "/frames"};
            if (stereo) args.push_back("--stereo");
            ToolProcess tool(args, VELORIN_SOURCE_DIR, scratch.path() + "/stderr.txt");
            ASSERT_TRUE(tool.started());
            EXPECT_EQ(tool.waitExit(kCaptureTimeoutMs), 0) << tool.stderrText();
            const std::string log = tool.stderrText();
            EXPECT_EQ(log.find("GL_INVALID"), std::string::npos) << log;
            EXPECT_EQ(log.find("OpenGL error"), std::string::npos) << log;
        }
    }
    unsetenv("MESA_DEBUG");
}

}  // namespace velorin
