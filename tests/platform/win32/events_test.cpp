#include "platform/events.h"

#include "window_support.h"

#include <gtest/gtest.h>

namespace velorin {

TEST(Win32Pump, DispatchesUpToTheQuitAndLeavesTheRestQueued) {
    RecordingWindow window;
    drainQueue();
    PostMessageA(window.handle(), WM_USER + 1, 0, 0);
    PostMessageA(window.handle(), WM_USER + 2, 0, 0);
    PostQuitMessage(0);
    EXPECT_FALSE(pumpMessages());
    EXPECT_EQ(window.received, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));

    // A message posted behind the quit is still there for the next pump.
    PostMessageA(window.handle(), WM_USER + 3, 0, 0);
    EXPECT_TRUE(pumpMessages());
    EXPECT_EQ(window.received.back(), static_cast<UINT>(WM_USER + 3));
    EXPECT_TRUE(pumpMessages()) << "an empty queue";
}

}  // namespace velorin
