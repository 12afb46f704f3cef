// The demo's picture does not depend on the driver drawing it: the reference times of every shot,
// rendered by the real capture tool on a core-profile context and on Mesa's second, independent
// rasteriser (softpipe), against the compatibility context on llvmpipe that the demo asks for.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame_images.h"
#include "tool_process.h"

namespace velorin {

namespace {

constexpr int kCaptureTimeoutMs = 1500000;

// What remains between two conforming rasterisers drawing the same triangles: their rounding of
// coverage, interpolation and filtering (per pixel, the largest channel difference, 0..255). All
// but a few pixels stay within 16; the few are thin slivers seen edge-on (a lamp's neck, a
// grazing railing edge) whose coverage of a pixel centre the two round differently, up to 44 at
// 320x180. A lamp glow coming or going, or a surface split along the other diagonal, is larger
// and covers more than the tenth of a percent of the pixels the percentile allows.
constexpr int kRasteriserPercentile = 16;
constexpr int kRasteriserLargest = 48;
constexpr double kRasteriserMean = 1.0;  // over every channel

// Captures the reference times at 320x180 Low into `dir`, with `extra` options; asserts a clean
// exit, which the tool gives only without a GL error (MESA_DEBUG also has the driver print them).
void captureReferenceTimes(const std::string& dir, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {
        "--size", "320x180", "--quality", "low", "--at", frameTimesArgument(readFrameTable()), "--out", dir};
    args.insert(args.end(), extra.begin(), extra.end());
    ToolProcess tool(args, VELORIN_SOURCE_DIR, dir + "-stderr.txt");
    ASSERT_TRUE(tool.started());
    ASSERT_EQ(tool.waitExit(kCaptureTimeoutMs), 0) << tool.stderrText();
    EXPECT_EQ(tool.stderrText().find("GL_INVALID"), std::string::npos) << tool.stderrText();
}

// Each reference frame of `dirA` against the same frame of `dirB`.
std::vector<Difference> compareFrames(const std::string& dirA, const std::string& dirB) {
    std::vector<Difference> differences;
    for (const ReferenceFrame& f : readFrameTable()) {
        Image a, b;
        EXPECT_TRUE(loadPng(capturedFramePath(dirA, f.timeMs), a)) << dirA << " " << f.name;
        EXPECT_TRUE(loadPng(capturedFramePath(dirB, f.timeMs), b)) << dirB << " " << f.name;
        if (a.rgb.empty() || a.width != b.width || a.height != b.height) {
            ADD_FAILURE() << f.name << ": frames missing or of different sizes";
            differences.push_back(Difference{255.0, 255.0, 255, 255});
            continue;
        }
        differences.push_back(compare(a, b));
    }
    return differences;
}

class PortableRendering : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty());
        ASSERT_EQ(readFrameTable().size(), 10u);
        setenv("MESA_DEBUG", "1", 1);
    }
    void TearDown() override { unsetenv("MESA_DEBUG"); }

    ScratchDir scratch{"velorin-portable"};
};

}  // namespace

// A core context has no default vertex array object and no quads; the demo must need neither, and
// on the same rasteriser the two contexts draw the same pixels, in mono and in anaglyph.
TEST_F(PortableRendering, CoreProfileDrawsTheFramesOfTheCompatibilityProfile) {
    for (bool stereo : {false, true}) {
        SCOPED_TRACE(stereo ? "anaglyph" : "mono");
        const std::vector<std::string> mode =
            stereo ? std::vector<std::string>{"--stereo"} : std::vector<std::string>{};
        const std::string compatibility = scratch.path() + (stereo ? "/compat-stereo" : "/compat");
        const std::string core = scratch.path() + (stereo ? "/core-stereo" : "/core");
        captureReferenceTimes(compatibility, mode);
        std::vector<std::string> coreArgs = mode;
        coreArgs.insert(coreArgs.end(), {"--gl-profile", "core"});
        captureReferenceTimes(core, coreArgs);
        const std::vector<ReferenceFrame> table = readFrameTable();
        const std::vector<Difference> differences = compareFrames(compatibility, core);
        for (std::size_t i = 0; i < differences.size(); ++i)
            EXPECT_EQ(differences[i].largest, 0) << table[i].name << ": mean " << differences[i].mean;
    }
}

// softpipe rasterises, interpolates and filters with its own code. Drawing what llvmpipe draws, the
// frames may differ only by the rasterisers' rounding: no lamp glow coming or going, no surface
// split along another diagonal.
TEST_F(PortableRendering, SoftpipeDrawsTheFramesOfLlvmpipeUpToRounding) {
    const std::string llvmpipe = scratch.path() + "/llvmpipe";
    const std::string softpipe = scratch.path() + "/softpipe";
    captureReferenceTimes(llvmpipe, {});
    setenv("GALLIUM_DRIVER", "softpipe", 1);
    captureReferenceTimes(softpipe, {});
    unsetenv("GALLIUM_DRIVER");
    const std::vector<ReferenceFrame> table = readFrameTable();
    const std::vector<Difference> differences = compareFrames(llvmpipe, softpipe);
    for (std::size_t i = 0; i < differences.size(); ++i) {
        const Difference& d = differences[i];
        std::printf(
            "softpipe against llvmpipe, %s: largest %d, 99.9th percentile %d, mean %.3f per channel, "
            "%.3f per pixel (of 255)\n",
            table[i].name.c_str(), d.largest, d.percentile999, d.channelMean, d.mean);
        EXPECT_LE(d.percentile999, kRasteriserPercentile) << table[i].name;
        EXPECT_LE(d.largest, kRasteriserLargest) << table[i].name;
        EXPECT_LE(d.channelMean, kRasteriserMean) << table[i].name;
    }
}

}  // namespace velorin
