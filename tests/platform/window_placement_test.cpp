/*
 * Checks the placement arithmetic on plain numbers, without opening a window: a windowed size is
 * centred within the monitor's rectangle, and full screen takes that rectangle as it is.
 */
#include "platform/window.h"

#include <gtest/gtest.h>

namespace velorin {

TEST(WindowPlacement, WindowedIsCentredOnTheChosenMonitor) {
    struct Case {
        int width, height, left, top, monitorWidth, monitorHeight;
        int x, y;
    };
    // The expected x is left + ((monitorWidth - width) >> 1), and y likewise. For 853 on 1920 that
    // is 1067 >> 1 = 533. For 1920 on 1279 it is -641 >> 1 = -321, where a division by 2 would
    // give -320.
    const Case cases[] = {
        {1280, 720, 0, 0, 1920, 1080, 320, 180},
        {853, 480, 0, 0, 1920, 1080, 533, 300},
        {1280, 720, 1920, 0, 2560, 1440, 1920 + 640, 360},  // secondary monitor to the right
        {1280, 720, -1280, 200, 1280, 1024, -1280, 352},    // monitor left of the primary
        {1920, 1080, 0, 0, 1920, 1080, 0, 0},
        // Larger than the monitor: the shift is arithmetic, so the window starts left/above it.
        {1920, 1080, 0, 0, 1279, 719, -321, -181},
    };
    for (const Case& c : cases) {
        const WindowPlacement p = placeWindow(c.width, c.height, c.left, c.top, c.monitorWidth, c.monitorHeight, false);
        EXPECT_EQ(p.x, c.x) << c.width << "x" << c.height << " on " << c.monitorWidth;
        EXPECT_EQ(p.y, c.y) << c.width << "x" << c.height << " on " << c.monitorWidth;
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_FALSE(p.borderless);
    }
}

TEST(WindowPlacement, FullScreenCoversTheMonitorWithoutAFrame) {
    // The negative top must come through unchanged, as desktop coordinates may lie above the
    // primary monitor.
    const WindowPlacement p = placeWindow(2560, 1440, 1920, -100, 2560, 1440, true);
    EXPECT_EQ(p.x, 1920);
    EXPECT_EQ(p.y, -100);
    EXPECT_EQ(p.width, 2560);
    EXPECT_EQ(p.height, 1440);
    EXPECT_TRUE(p.borderless);
}

TEST(WindowPlacement, TitleIsTheDemosName) { EXPECT_STREQ(kDemoTitle, "Velorin, by Korvex & Tamblin"); }

}  // namespace velorin
