// How the process ends on POSIX systems: the exit code a parent sees and what reaches stderr.
// (The Windows build has its own: tests/platform/win32/process_exit_test.cpp.)

#include "platform/fatal_error.h"
#include "platform/runtime.h"
#include "pure_virtual_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace velorin {

namespace {
void printHandler() { std::fputs("exit handler ran\n", stderr); }
}  // namespace

TEST(RuntimeDeathTest, AbstractCallEndsWithAllBitsSetAndNoHandlers) {
    // 0xFFFFFFFF reaches a POSIX parent as its low eight bits.
    EXPECT_EXIT(
        {
            initExitHandlerTable();
            registerExitHandler(printHandler);
            abstractCall();
        },
        ::testing::ExitedWithCode(255), "^$");
}

TEST(RuntimeDeathTest, PureVirtualCallEndsLikeAnAbstractCall) {
    EXPECT_EXIT(
        {
            initExitHandlerTable();
            registerExitHandler(printHandler);
            pure_virtual_fixture::Square square;
            std::exit(square.corners());  // not reached
        },
        ::testing::ExitedWithCode(255), "^$");
}

TEST(RuntimeDeathTest, FatalErrorExitsWithOneAndSkipsTheHandlers) {
    EXPECT_EXIT(
        {
            // No display: the message goes to stderr only and nothing waits for a click.
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            initExitHandlerTable();
            registerExitHandler(printHandler);
            fatalError("Could not create the window.");
        },
        ::testing::ExitedWithCode(1), "^Fatal error: Could not create the window.\n$");
}

}  // namespace velorin
