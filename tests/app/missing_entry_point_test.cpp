// A driver that lacks one of the OpenGL entry points the device needs: the start-up stops before the
// loading screen, the demo says which one is missing and ends with exit code 1, so that nothing
// mistakes the failure for a run. DISPLAY is removed in the child so no message box can wait for a
// click.
#include "app/demo_bridge.h"
#include "demo/asset_path.h"
#include "platform/gl_lookup.h"
#include "render/window_config.h"
#include "support/gl_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace velorin {

namespace {

const char* gWithheld = "";

// The real context's lookup, except for one name it reports missing.
GlProc withholdingLookup(const char* name) { return std::strcmp(name, gWithheld) == 0 ? nullptr : lookupGlProc(name); }

// The shared context stands in for the demo window; reaching the work before loading means the
// device was made.
bool useTestContext(void*, const WindowConfig&, const char**) { return ensureGlContext(); }
void deviceMade(void*) { std::_Exit(0); }
bool keepRunning() { return true; }

void startWithout(const char* name) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (!ensureGlContext()) std::_Exit(3);
    gWithheld = name;
    StartupPieces pieces;
    pieces.openContext = useTestContext;
    pieces.beforeLoad = deviceMade;
    pieces.lookup = withholdingLookup;
    pieces.pump = keepRunning;
    WindowConfig config;
    config.windowWidth = config.windowHeight = 64;
    endOnMissingEntryPoint(startDemo(config, kDemoAssetFolder, pieces));
    std::_Exit(4);  // a start-up without the device that neither failed nor went on
}

}  // namespace

TEST(MissingEntryPointDeathTest, NamesWhatTheDriverLacksAndEndsWithOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The probe first, then names early, in the middle and last in the list.
    for (const char* name : {"glGetStringi", "glBindBuffer", "glDrawBuffers", "glBlendFuncSeparate"}) {
        SCOPED_TRACE(name);
        const std::string expected = std::string("^Fatal error: The OpenGL driver lacks ") + name +
                                     "\\. The demo needs OpenGL 4\\.6 with the compatibility profile\\.";
        EXPECT_EXIT(startWithout(name), ::testing::ExitedWithCode(1), expected);
    }
}

TEST(MissingEntryPointDeathTest, CompleteDriverGetsItsDevice) {
    // The same start-up with nothing withheld makes the device and goes on to loading.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(startWithout(""), ::testing::ExitedWithCode(0), "");
}

}  // namespace velorin
