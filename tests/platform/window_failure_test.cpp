// Window creation failures end the process with the message of the failing step and exit code 1.
// DISPLAY is removed in the child so no message box can wait for a click.

#include "platform/window.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velorin {

namespace {

void createWithVideoDriver(const char* driver) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", driver, 1);
    setenv("MESA_GL_VERSION_OVERRIDE", "4.6COMPAT", 1);
    setenv("MESA_GLSL_VERSION_OVERRIDE", "460", 1);
    Window window;
    window.create(64, 64, 0, 0, 64, 64, false);
}

}  // namespace

TEST(WindowFailureDeathTest, NoVideoDriverCannotRegisterTheWindowClass) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(createWithVideoDriver("no-such-driver"), ::testing::ExitedWithCode(1),
                "Fatal error: Could not register window class\\.");
}

TEST(WindowFailureDeathTest, DriverWithoutOpenGlCannotCreateTheWindow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(createWithVideoDriver("dummy"), ::testing::ExitedWithCode(1),
                "Fatal error: Could not create window\\.");
}

TEST(WindowFailureDeathTest, WindowWithoutNativeDrawableHasNoDrawingContext) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The offscreen driver makes GL windows but has no native window behind them.
    EXPECT_EXIT(createWithVideoDriver("offscreen"), ::testing::ExitedWithCode(1),
                "Fatal error: Could not create drawing context\\.");
}

}  // namespace velorin
