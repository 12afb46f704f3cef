// How the Windows build ends its process: the exit codes a parent sees, whether the exit handlers
// run, and the one message box of a fatal error.

#include "platform/fatal_error.h"
#include "platform/pure_virtual_fixture.h"
#include "platform/runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <windows.h>

namespace velorin {

namespace {

void printHandler() {
    std::fputs("exit handler ran\n", stderr);
    std::fflush(stderr);
}

using ::testing::HasSubstr;
using ::testing::Not;

// Watches for message boxes titled "Fatal error" (of any process: the death test's child shows it)
// and answers each with OK, counting them.
class FatalErrorBoxWatcher {
public:
    FatalErrorBoxWatcher() : thread_([this] { watch(); }) {}
    ~FatalErrorBoxWatcher() {
        stop_ = true;
        thread_.join();
    }
    int boxesSeen() const { return boxes_; }

private:
    void watch() {
        while (!stop_) {
            HWND box = FindWindowA(nullptr, "Fatal error");
            if (box && box != lastBox_) {
                lastBox_ = box;
                ++boxes_;
                PostMessageA(box, WM_COMMAND, IDOK, 0);
            }
            Sleep(20);
        }
    }
    std::atomic<bool> stop_{false};
    std::atomic<int> boxes_{0};
    HWND lastBox_ = nullptr;
    std::thread thread_;
};

}  // namespace

TEST(ProcessExitDeathTest, ExitProcessRunsTheHandlersAndKeepsTheCode) {
    EXPECT_EXIT(
        {
            initExitHandlerTable();
            registerExitHandler(printHandler);
            exitProcess(0);
        },
        ::testing::ExitedWithCode(0), HasSubstr("exit handler ran"));
}

TEST(ProcessExitDeathTest, AbstractCallEndsWithAllBitsSetAndNoHandlers) {
    // Windows hands the parent all 32 bits: 0xFFFFFFFF, which reads as -1.
    EXPECT_EXIT(
        {
            initExitHandlerTable();
            registerExitHandler(printHandler);
            abstractCall();
        },
        ::testing::ExitedWithCode(-1), Not(HasSubstr("exit handler ran")));
}

TEST(ProcessExitDeathTest, PureVirtualCallEndsLikeAnAbstractCall) {
    EXPECT_EXIT(
        {
            initExitHandlerTable();
            registerExitHandler(printHandler);
            pure_virtual_fixture::Square square;
            std::exit(square.corners());  // not reached
        },
        ::testing::ExitedWithCode(-1), Not(HasSubstr("exit handler ran")));
}

TEST(ProcessExitDeathTest, FatalErrorShowsOneBoxThenExitsWithOneAndSkipsTheHandlers) {
    FatalErrorBoxWatcher watcher;
    EXPECT_EXIT(
        {
            initExitHandlerTable();
            registerExitHandler(printHandler);
            fatalError("Could not create window.");
        },
        ::testing::ExitedWithCode(1), Not(HasSubstr("exit handler ran")));
    EXPECT_EQ(watcher.boxesSeen(), 1);
}

}  // namespace velorin
