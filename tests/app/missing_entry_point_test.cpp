// A driver that lacks one of the OpenGL entry points the device needs: the demo says which one and
// ends with exit code 1, so that nothing mistakes the failure for a run. DISPLAY is removed in the
// child so no message box can wait for a click.
#include "app/demo_bridge.h"
#include "platform/gl_lookup.h"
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

void createDeviceWithout(const char* name) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (!ensureGlContext()) std::_Exit(3);
    gWithheld = name;
    createRenderDevice(withholdingLookup);
    std::_Exit(0);
}

}  // namespace

TEST(MissingEntryPointDeathTest, NamesWhatTheDriverLacksAndEndsWithOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The probe first, then names early, in the middle and last in the list.
    for (const char* name : {"glGetStringi", "glBindBuffer", "glDrawBuffers", "glBlendFuncSeparate"}) {
        SCOPED_TRACE(name);
        const std::string expected = std::string("^Fatal error: The OpenGL driver lacks ") + name +
                                     "\\. The demo needs OpenGL 4\\.6 with the compatibility profile\\.";
        EXPECT_EXIT(createDeviceWithout(name), ::testing::ExitedWithCode(1), expected);
    }
}

TEST(MissingEntryPointDeathTest, CompleteDriverGetsItsDevice) {
    // The same path with nothing withheld returns the device and does not end the process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(createDeviceWithout(""), ::testing::ExitedWithCode(0), "");
}

}  // namespace velorin
