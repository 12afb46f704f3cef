// The demo window on a private 1920 x 1080 X server with software GL.

#include "platform/window.h"
#include "platform/events.h"
#include "program_harness.h"
#include "render/diagnostics/readback.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace velorin {

namespace {

// Gives each test its own Window on one X display shared by the suite. The environment is set
// before the first create, because SDL chooses its video driver when video starts.
class DemoWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, so the server outlives this function and serves every test of the suite.
        static VirtualScreen screen({"1920x1080x24"});
        ASSERT_TRUE(screen.ok());
        display_ = screen.display();
        setenv("DISPLAY", display_.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("MESA_GL_VERSION_OVERRIDE", "4.6COMPAT", 1);
        setenv("MESA_GLSL_VERSION_OVERRIDE", "460", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    }
    // Also runs after a failed assertion and after a test that has already destroyed its window,
    // so destroy has to accept a second call.
    void TearDown() override { window_.destroy(); }

    static std::string display_;
    Window window_;
    SDL_Window* sdlWindow() const { return static_cast<SDL_Window*>(window_.native); }
};

std::string DemoWindowTest::display_;

}  // namespace

TEST_F(DemoWindowTest, WindowedIsCentredFramedFixedSizeWithACurrentContext) {
    window_.create(1280, 720, 0, 0, 1920, 1080, false);
    ASSERT_NE(window_.native, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow()), "Velorin, by Korvex & Tamblin");
    // The position starts at -1, so a query that wrote nothing could not pass for a real place.
    int x = -1, y = -1, w = 0, h = 0;
    SDL_GetWindowPosition(sdlWindow(), &x, &y);
    SDL_GetWindowSize(sdlWindow(), &w, &h);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 180);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    const Uint32 flags = SDL_GetWindowFlags(sdlWindow());
    EXPECT_FALSE(flags & SDL_WINDOW_BORDERLESS);
    EXPECT_FALSE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(flags & SDL_WINDOW_FULLSCREEN);  // never a display-mode change
    // SDL_QUERY returns the cursor state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());

    EXPECT_EQ(SDL_GL_GetCurrentContext(), window_.glContext);
    const char* version = contextVersionString();
    ASSERT_NE(version, nullptr);
    // Only the first three characters count, since the driver may append its own text to the
    // version.
    EXPECT_EQ(std::strncmp(version, "4.6", 3), 0) << version;
    int depth = 0, doubleBuffer = 0;
    // Reads what the current context really got, not what was requested, so it has to come before
    // destroy.
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
    EXPECT_GE(depth, 24);
    EXPECT_EQ(doubleBuffer, 1);

    window_.destroy();
    EXPECT_EQ(window_.native, nullptr);
    EXPECT_EQ(window_.glContext, nullptr);
    // Asks the X server itself, as cleared fields alone would not prove that the window is gone.
    EXPECT_TRUE(findWindows(display_, kTitle).empty());
}

TEST_F(DemoWindowTest, FullScreenIsABorderlessWindowOverTheMonitorWithoutCursor) {
    window_.create(1920, 1080, 0, 0, 1920, 1080, true);
    ASSERT_NE(window_.native, nullptr);
    int x = -1, y = -1, w = 0, h = 0;
    SDL_GetWindowPosition(sdlWindow(), &x, &y);
    SDL_GetWindowSize(sdlWindow(), &w, &h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    const Uint32 flags = SDL_GetWindowFlags(sdlWindow());
    EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
    EXPECT_FALSE(flags & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    window_.swapBuffers();
    EXPECT_TRUE(pumpMessages());
}

TEST_F(DemoWindowTest, CloseBoxIsAQuitRequestButTheWindowStays) {
    window_.create(640, 360, 0, 0, 1920, 1080, false);
    ASSERT_NE(window_.native, nullptr);
    WindowInfo shown;
    // Finds the window through the X server, because the close request below needs its X id rather
    // than the SDL pointer.
    ASSERT_TRUE(waitForWindow(display_, kTitle, 10000, &shown));
    EXPECT_EQ(shown.x, 640);
    EXPECT_EQ(shown.y, 360);
    // Handles the events of the window's start and shows that no quit is pending before the
    // request.
    EXPECT_TRUE(pumpMessages());
    requestClose(display_, shown.id);
    bool quit = false;
    // The request travels through the X server and may miss the first pump, so the loop polls for
    // about two seconds at most, 100 rounds of 20 ms.
    for (int i = 0; i < 100 && !quit; ++i) {
        quit = !pumpMessages();
        if (!quit) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(quit);
    // A false return from pumpMessages only reports the request; the window exists until destroy
    // is called, here by TearDown.
    EXPECT_EQ(findWindows(display_, kTitle).size(), 1u);
}

}  // namespace velorin
