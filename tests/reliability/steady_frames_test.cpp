// After loading, a frame allocates nothing: draw lists, uniform arrays and scratch states all exist
// from loading on. Counted over a hundred frames spread over the whole demo, after a few frames of
// warm-up, in mono and in anaglyph stereo.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "allocation_counter.h"
#include "demo/demo.h"
#include "demo/loading_screen.h"
#include "platform/gl_lookup.h"
#include "render/gl_api.h"
#include "scratch_assets.h"
#include "support/small_demo.h"
#include "timeline/clock.h"

namespace velorin {

namespace {

constexpr int kWarmUpFrames = 5;
constexpr unsigned kRasterizerDiscard = 0x8C89;
constexpr int kCountedFrames = 100;

// "object+offset" for each recorded caller; `addr2line -e object offset` names the line.
std::string describeCallers() {
    void* callers[16];
    const int n = AllocationCounter::recentCallers(callers, 16);
    std::string text;
    for (int i = 0; i < n; ++i) {
        Dl_info info{};
        char line[512];
        if (dladdr(callers[i], &info) && info.dli_fname)
            std::snprintf(
                line, sizeof(line), "  %s+0x%zx\n", info.dli_fname,
                static_cast<std::size_t>(static_cast<char*>(callers[i]) - static_cast<char*>(info.dli_fbase)));
        else
            std::snprintf(line, sizeof(line), "  %p\n", callers[i]);
        text += line;
    }
    return text;
}

void drawFrame(Demo& demo, int32_t t) {
    Clock clock;
    clock.startAt(0);
    clock.update(t);
    demo.frame(clock);
}

class SteadyFrames : public SmallDemoTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(assets_.ok());  // no asset files: loading takes its missing-file paths
        SmallDemoTest::SetUp();
        config_.renderWidth = 48;
        config_.renderHeight = 27;
    }

    // Allocations made by the counted frames, which step through every shot.
    int64_t countFrameAllocations(int stereoMode, std::string& callers) {
        config_.stereoMode = stereoMode;
        // Only the CPU side matters here, and it runs the same whether or not pixels are shaded:
        // rasterizer discard spares the software rasteriser every shadow map and pass of two
        // hundred frames (minutes of work otherwise).
        GL_CALL(glEnable)(kRasterizerDiscard);
        Demo demo(device_);
        demo.load(config_, kDemoAssetFolder);
        LoadingScreen::finish();
        for (int i = 0; i < kWarmUpFrames; ++i) drawFrame(demo, i * 17);
        AllocationCounter::start();
        for (int i = 0; i < kCountedFrames; ++i) drawFrame(demo, 100 + i * (kDemoLengthMs / kCountedFrames));
        const int64_t count = AllocationCounter::stop();
        GL_CALL(glDisable)(kRasterizerDiscard);
        callers = describeCallers();
        return count;
    }

    ScratchAssets assets_{"velorin-steady"};
};

}  // namespace

// Keeps the counter test's allocations observable, so the compiler cannot drop a new/delete pair.
int* volatile gKeep = nullptr;

TEST(AllocationCounter, SeesAllocationsOfTheSystemsCode) {
    // The counter itself must work, or a zero below would prove nothing.
    AllocationCounter::start();
    auto* state = new RenderState();  // operator new, then the heap wrappers for its uniforms
    gKeep = new int[3];
    const int64_t count = AllocationCounter::stop();
    const std::string callers = describeCallers();
    delete[] gKeep;
    delete state;
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::count(callers.begin(), callers.end(), '\n'), 3) << callers;
}

TEST_F(SteadyFrames, MonoFramesAllocateNothing) {
    std::string callers;
    EXPECT_EQ(countFrameAllocations(0, callers), 0) << "first callers:\n" << callers;
}

TEST_F(SteadyFrames, AnaglyphFramesAllocateNothing) {
    std::string callers;
    EXPECT_EQ(countFrameAllocations(1, callers), 0) << "first callers:\n" << callers;
}

}  // namespace velorin
