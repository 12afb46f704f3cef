#include "platform/win32/window_procedure.h"

#include "window_support.h"

#include <gtest/gtest.h>

namespace velorin {

namespace {

// A hidden window of a class that runs the demo's procedure, so that what the procedure hands to
// DefWindowProc comes back to it as it would in the demo.
class DemoProcedureWindow {
public:
    DemoProcedureWindow() : window_(createHiddenWindow("VelorinDemoProcedureTest", demoWindowProcedure)) {}
    ~DemoProcedureWindow() {
        DestroyWindow(window_);
        drainQueue();
    }
    HWND handle() const { return window_; }

private:
    HWND window_ = nullptr;
};

struct Answer {
    LRESULT result;
    bool quitPosted;
};

Answer send(HWND window, UINT message, WPARAM wParam) {
    drainQueue();
    const LRESULT result = SendMessageA(window, message, wParam, 0);
    return {result, drainQueue()};
}

}  // namespace

TEST(DemoWindowProcedure, EscapeCloseAndDestroyPostAQuitOtherKeysDoNot) {
    DemoProcedureWindow window;
    struct Case {
        UINT message;
        WPARAM wParam;
        bool quits;
        const char* what;
    };
    const Case cases[] = {
        {WM_KEYDOWN, VK_ESCAPE, true, "Escape"},
        {WM_CLOSE, 0, true, "close box"},
        {WM_DESTROY, 0, true, "destroyed"},
        {WM_KEYDOWN, VK_SPACE, false, "space"},
        {WM_KEYDOWN, 'Q', false, "Q"},
        {WM_KEYUP, VK_ESCAPE, false, "Escape released"},
        {WM_CHAR, 27, false, "Escape as a character"},
    };
    for (const Case& c : cases) {
        const Answer a = send(window.handle(), c.message, c.wParam);
        EXPECT_EQ(a.quitPosted, c.quits) << c.what;
        if (c.quits) {
            EXPECT_EQ(a.result, 0) << c.what;
        }
    }
    // The close box only asks to quit: the window stays until the driver destroys it.
    EXPECT_TRUE(IsWindow(window.handle()));
}

TEST(DemoWindowProcedure, SwallowsScreenSaverAndMonitorPowerPassesOtherSystemCommands) {
    DemoProcedureWindow window;
    for (WPARAM command : {static_cast<WPARAM>(SC_SCREENSAVE), static_cast<WPARAM>(SC_MONITORPOWER)}) {
        const Answer a = send(window.handle(), WM_SYSCOMMAND, command);
        EXPECT_EQ(a.result, 0);
        EXPECT_FALSE(a.quitPosted);
    }
    // Alt+F4 arrives as SC_CLOSE; the default procedure turns it into WM_CLOSE, hence a quit, and the
    // window stays.
    EXPECT_TRUE(send(window.handle(), WM_SYSCOMMAND, SC_CLOSE).quitPosted);
    EXPECT_TRUE(IsWindow(window.handle()));
}

}  // namespace velorin
