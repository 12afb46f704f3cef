/*
 * Builds Settings by hand, passes them to fillWindowConfig and checks the window size, render
 * size, stereo mode and quality fraction that come out. One test skips the fill and pins the
 * values a fresh WindowConfig starts with. The quality fraction is checked both directly, as
 * qualityUp over qualityDown, and through scaleByQuality.
 */
#include "app/window_config_fill.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

namespace velorin {

namespace {

// The monitor is fixed at 2560x1440, a size no test asks for as its own, so a check can tell
// whether the window took the monitor's size or the requested one.
Settings confirmedSettings(int width, int height, bool fullscreen, int graphics, int stereo) {
    Settings s;
    s.confirmed = true;
    s.width = width;
    s.height = height;
    s.fullscreen = fullscreen;
    s.monitorLeft = 0;
    s.monitorTop = 0;
    s.monitorWidth = 2560;
    s.monitorHeight = 1440;
    s.graphicsIndex = graphics;
    s.stereoIndex = stereo;
    return s;
}

}  // namespace

TEST(WindowConfig, QualityScaleFollowsTheGraphicsChoice) {
    struct Case {
        int graphics;
        int value;
        int expected;
    };
    // The expected value is value * up / down in whole numbers, never below 1. For value 3,
    // graphics 0 gives 3 * 1 / 2 = 1 and graphics 2 gives 3 * 2 / 1 = 6.
    const Case cases[] = {
        {0, 16, 8}, {1, 16, 16}, {2, 16, 32},  // the volumetric step counts
        {0, 1, 1},                             // halving 1 would give 0; never below 1
        {0, 0, 1},  {1, 0, 1},   {2, 3, 6},   {0, 3, 1},
    };
    for (const Case& c : cases) {
        WindowConfig config;
        fillWindowConfig(config, confirmedSettings(1280, 720, false, c.graphics, 0));
        EXPECT_EQ(config.scaleByQuality(c.value), c.expected) << "graphics " << c.graphics << " value " << c.value;
    }
}

TEST(WindowConfig, QualityFractionsAreHalfOneAndTwo) {
    // Rows are indexed by graphicsIndex and hold {up, down}.
    const int expected[3][2] = {{1, 2}, {1, 1}, {2, 1}};
    for (int g = 0; g < 3; ++g) {
        WindowConfig config;
        fillWindowConfig(config, confirmedSettings(1280, 720, false, g, 0));
        EXPECT_EQ(config.qualityUp, expected[g][0]) << g;
        EXPECT_EQ(config.qualityDown, expected[g][1]) << g;
    }
}

TEST(WindowConfig, DefaultsBeforeTheDialog) {
    const WindowConfig config;
    EXPECT_EQ(config.renderWidth, 1280);
    EXPECT_EQ(config.renderHeight, 720);
    EXPECT_EQ(config.windowWidth, 1280);
    EXPECT_EQ(config.windowHeight, 720);
    EXPECT_TRUE(config.fullscreen);
    EXPECT_EQ(config.stereoMode, 0);
    // 16 becomes 32, so a config that was never filled doubles, just as graphics choice 2 does.
    EXPECT_EQ(config.scaleByQuality(16), 32);
}

TEST(WindowConfig, FullScreenWindowTakesTheMonitorSizeWhileRenderSizeStays) {
    WindowConfig config;
    fillWindowConfig(config, confirmedSettings(1920, 1080, true, 2, 1));
    EXPECT_TRUE(config.fullscreen);
    EXPECT_EQ(config.windowWidth, 2560);
    EXPECT_EQ(config.windowHeight, 1440);
    EXPECT_EQ(config.renderWidth, 1920);
    EXPECT_EQ(config.renderHeight, 1080);
    EXPECT_EQ(config.stereoMode, 1);
}

TEST(WindowConfig, WindowedWindowIsTheRenderSize) {
    WindowConfig config;
    fillWindowConfig(config, confirmedSettings(853, 480, false, 1, 0));
    EXPECT_FALSE(config.fullscreen);
    EXPECT_EQ(config.windowWidth, 853);
    EXPECT_EQ(config.windowHeight, 480);
    EXPECT_EQ(config.renderWidth, 853);
    EXPECT_EQ(config.renderHeight, 480);
    EXPECT_EQ(config.stereoMode, 0);
}

}  // namespace velorin
