// The program under a window manager, as on a desktop: windows get frames, and new windows get the
// keyboard focus without the test handing it to them.

#include "program_fixture.h"

#include <chrono>
#include <thread>

namespace velorin {

namespace {

class WindowManagerTest : public ProgramTest {
protected:
    void SetUp() override {
        startScreen({"1920x1080x24"});
        windowManager_ = std::make_unique<WindowManager>(display());
        ASSERT_TRUE(windowManager_->ok()) << "openbox did not start";
    }

    // True once `window` has the keyboard focus (within a few seconds).
    bool receivesFocus(const WindowInfo& window) {
        for (int i = 0; i < 100; ++i) {
            if (focusedWindow(display()) == window.id) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The manager frames a window after it first shows, and the program moves it once the frame is
    // known, so the place is read again until it matches or a few seconds pass.
    ::testing::AssertionResult settlesAt(const WindowInfo& window, int x, int y, int width, int height) {
        WindowInfo now = window;
        for (int i = 0;; ++i) {
            ::testing::AssertionResult placed = placedAt(now, x, y, width, height);
            if (placed || i == 100) return placed;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            for (const WindowInfo& found : findWindows(display(), kTitle))
                if (found.id == window.id) now = found;
        }
    }

    std::unique_ptr<WindowManager> windowManager_;
};

}  // namespace

TEST_F(WindowManagerTest, FullScreenWindowCoversTheMonitorAndTakesTheKeyboard) {
    startProgram("managed_fullscreen");
    // The client area, not the frame around it, is centred.
    EXPECT_TRUE(settlesAt(dialog_, (1920 - 400) / 2, (1080 - 200) / 2, 400, 200));
    const WindowInfo demo = confirmDialog("Return");
    EXPECT_TRUE(settlesAt(demo, 0, 0, 1920, 1080));
    EXPECT_TRUE(receivesFocus(demo)) << "focus is on window " << focusedWindow(display());
    // Escape typed at the keyboard, with no one moving the focus, ends the demo.
    pressKeys(display(), "Escape");
    expectCleanExit();
}

TEST_F(WindowManagerTest, WindowedRunKeepsItsClientSizeAndPlace) {
    startProgram("managed_windowed");
    // Centred by its client area, with the frame around it.
    const WindowInfo demo = confirmDialog(windowedKeys("Up"));
    EXPECT_TRUE(settlesAt(demo, 320, 180, 1280, 720));
    EXPECT_TRUE(receivesFocus(demo)) << "focus is on window " << focusedWindow(display());
    pressKeys(display(), "Escape");
    expectCleanExit();
}

}  // namespace velorin
