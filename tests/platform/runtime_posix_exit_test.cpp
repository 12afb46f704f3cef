// How the process ends on POSIX systems: the exit code a parent sees and what reaches stderr.
// (The Windows build has its own: tests/platform/win32/process_exit_test.cpp.)

#include "platform/fatal_error.h"
#include "platform/runtime.h"
#include "pure_virtual_fixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <cstring>
#include <vector>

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

// The heap setting is checked on the resident memory the C library's allocator gives back; sanitizer
// runtimes bring their own allocator, which the setting does not reach.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELORIN_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELORIN_OWN_ALLOCATOR 1
#endif

#if defined(__GLIBC__) && !defined(VELORIN_OWN_ALLOCATOR)
namespace {
long residentKiB() {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// A child that fills 400 blocks of 64 KiB, as a frame's command binning does, each followed by a
// small allocation that stays (so freed blocks cannot merge back into the heap's top), frees the
// blocks and exits with how many MiB of resident memory that gave back.
[[noreturn]] void bin400BlocksAndFree(bool returnLargeBlocks) {
    if (returnLargeBlocks) returnLargeFreedBlocksToSystem();
    constexpr std::size_t kBlock = 64 * 1024;
    std::vector<char*> blocks(400);
    std::vector<char*> pins(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        blocks[i] = static_cast<char*>(std::malloc(kBlock));
        std::memset(blocks[i], 1, kBlock);
        pins[i] = static_cast<char*>(std::malloc(64));
        pins[i][0] = 1;
    }
    const long held = residentKiB();
    for (char* b : blocks) std::free(b);
    const long after = residentKiB();
    std::_Exit(held < 0 || after < 0 ? 255 : static_cast<int>(std::min(200L, (held - after) / 1024)));
}
}  // namespace

TEST(RuntimeDeathTest, LargeFreedBlocksGoBackToTheSystemOnceAsked) {
    // 25 MiB were filled: asked, nearly all of it returns; not asked, the heap keeps it.
    const auto returnedAtLeast = [](int mib) {
        return
            [mib](int status) { return WIFEXITED(status) && WEXITSTATUS(status) >= mib && WEXITSTATUS(status) < 255; };
    };
    const auto returnedAtMost = [](int mib) {
        return [mib](int status) { return WIFEXITED(status) && WEXITSTATUS(status) <= mib; };
    };
    EXPECT_EXIT(bin400BlocksAndFree(false), returnedAtMost(4), "");
    EXPECT_EXIT(bin400BlocksAndFree(true), returnedAtLeast(20), "");
}
#endif

}  // namespace velorin
