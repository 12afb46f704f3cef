#include "platform/clock.h"

#include <gtest/gtest.h>

// Comes first: the headers after it use its types without including it.
#include <windows.h>

#include <mmsystem.h>

namespace velorin {

TEST(Win32Clock, ReadsTheMultimediaTimer) {
    // The two reads bracket each other: the clock is timeGetTime itself, not a counter of its own.
    const DWORD before = timeGetTime();
    const int32_t now = currentTimeMs();
    const DWORD after = timeGetTime();
    EXPECT_GE(static_cast<int32_t>(static_cast<DWORD>(now) - before), 0);
    EXPECT_GE(static_cast<int32_t>(after - static_cast<DWORD>(now)), 0);

    Sleep(60);
    const int32_t later = currentTimeMs();
    // Elapsed time in 32-bit arithmetic, as the demo's Clock computes it.
    EXPECT_GE(later - now, 50);
}

}  // namespace velorin
