#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "demo/internal_resolution.h"
#include "demo/loading_screen.h"
#include "demo/shader_table.h"
#include "demo/static_init.h"
#include "platform/gl_lookup.h"
#include "render/diagnostics/readback.h"
#include "render/render_device.h"
#include "support/gl_fixture.h"

namespace velorin {

namespace {

// The bar's grey level as the loading screen defines it, evaluated on the CPU.
float ramp(float a, float b, float x) {
    float t = (x - a) / (b - a);
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return t * t * (3.0f - 2.0f * t);
}

float barGrey(float u, float v, float p) {
    const float rx = ramp(0.667f, 0.666f, std::fabs(2.0f * u - 1.0f));
    const float ry = ramp(0.006f, 0.005f, std::fabs(2.0f * v - 0.9f));
    const float track = rx * ry;
    float bar = 1.5f * u - 0.25f;
    bar = bar < 0.0f ? 0.0f : (bar > 1.0f ? 1.0f : bar);
    const float fill = ramp(p, p - 0.005f, bar);
    const float grey = std::fmax(std::fmin(0.7f * track, fill), 0.1f * track);
    return grey * ramp(1.0f, 0.8f, p);
}

bool keepRunning() { return true; }

// A 40 x 10 loading window: with 10 rows, row 4 has its centre exactly on the bar's line
// (v = 0.45), so the track is really drawn.
constexpr int kBarWidth = 40;
constexpr int kBarHeight = 10;

class LoadingBar : public GlTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensureGlContext());
        runStaticInitializers();
        ASSERT_TRUE(device_.init(lookupGlProc));
        LoadingScreen::init(device_, keepRunning, nullptr, kBarWidth, kBarHeight);
    }
    void TearDown() override { device_.releaseTables(); }

    // Compares the drawn window with the formula at every pixel centre; returns how many pixels
    // were on the filled part and on the bare track.
    void expectBarMatches(int step, int* filled, int* track) {
        std::vector<uint8_t> pixels(kBarWidth * kBarHeight * 4);
        finishGpuWork();
        readBackBufferRgba8(kBarWidth, kBarHeight, pixels.data());
        const float p = static_cast<float>(step) * 0.013333334f;
        *filled = *track = 0;
        for (int row = 0; row < kBarHeight; ++row) {
            for (int x = 0; x < kBarWidth; ++x) {
                // Read-back rows start at the bottom, where the texture coordinate v is 0.
                const float u = (static_cast<float>(x) + 0.5f) / kBarWidth;
                const float v = (static_cast<float>(row) + 0.5f) / kBarHeight;
                const int expected = static_cast<int>(std::lround(barGrey(u, v, p) * 255.0f));
                const uint8_t* px = &pixels[(row * kBarWidth + x) * 4];
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(px[c], expected, 1)
                        << "step " << step << " pixel " << x << "," << row << " channel " << c;
                if (expected == 179) ++*filled;
                if (expected == 26) ++*track;
            }
        }
    }

    RenderDevice device_;
};

}  // namespace

TEST(InternalResolution, ScalesBy160UpTo1200LinesAnd120Above) {
    const int cases[][4] = {{853, 480, 1364, 768},    {1280, 720, 2048, 1152},  {1920, 1080, 3072, 1728},
                            {2560, 1440, 3072, 1728}, {1920, 1200, 3072, 1920}, {1920, 1201, 2304, 1441},
                            {640, 360, 1024, 576}};
    for (const auto& c : cases) {
        const InternalResolution r = internalResolution(c[0], c[1]);
        EXPECT_EQ(r.width, c[2]) << c[0] << "x" << c[1];
        EXPECT_EQ(r.height, c[3]) << c[0] << "x" << c[1];
    }
}

TEST_F(LoadingBar, PixelsFollowTheBarFormulaAsLoadingProceeds) {
    ShaderTable table(device_);
    ASSERT_TRUE(table.step(0));
    int filled = 0, track = 0;
    for (int n = 1; n <= LoadingScreen::kStepCount; ++n) {
        LoadingScreen::step(n == 1 ? &table : nullptr);
        ASSERT_EQ(LoadingScreen::stepCounter(), n);
        if (n == 1 || n == 30 || n == 70 || n == 75) {
            SCOPED_TRACE(n);
            expectBarMatches(n, &filled, &track);
            if (n == 30) {
                // Bar coordinate below 0.395 is filled, the rest of the track is dim.
                EXPECT_GT(filled, 5);
                EXPECT_GT(track, 5);
            }
        }
    }
    // At p = 1 the bar has faded out completely.
    EXPECT_EQ(filled, 0);
    EXPECT_EQ(track, 0);

    LoadingScreen::finish();
    EXPECT_EQ(LoadingScreen::stepCounter(), -1);
    LoadingScreen::step(&table);
    EXPECT_EQ(LoadingScreen::stepCounter(), -1) << "a finished loading screen went on counting";
}

TEST_F(LoadingBar, StepsBeforeTheShaderTableCountButDrawNothing) {
    LoadingScreen::step(nullptr);
    LoadingScreen::step(nullptr);
    EXPECT_EQ(LoadingScreen::stepCounter(), 2);
    LoadingScreen::finish();
}

namespace {
int gPumpCalls = 0;
bool quitOnSecondPump() { return ++gPumpCalls < 2; }
}  // namespace

TEST_F(LoadingBar, QuitRequestEndsTheProcessWithCodeZeroAtTheNextStep) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LoadingScreen::init(device_, quitOnSecondPump, nullptr, kBarWidth, kBarHeight);
            LoadingScreen::step(nullptr);
            std::fprintf(stderr, "first step done\n");
            LoadingScreen::step(nullptr);
            std::fprintf(stderr, "second step returned\n");
        },
        ::testing::ExitedWithCode(0), "first step done\n$");
}

}  // namespace velorin
