// The setup window on a real display: its standard controls, their place at the screen's DPI, the
// defaults, confirming with the button or with Return, and closing without confirming.

#include "platform/setup_dialog.h"
#include "platform/settings.h"
#include "platform/setup_layout.h"
#include "platform/window.h"

#include "window_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

namespace velorin {

namespace {

// Returns the texts in list order, so a comparison checks order as well as content. CB_GETLBTEXT
// is given no buffer size, so entries must stay shorter than 64 characters.
std::vector<std::string> entries(HWND list) {
    std::vector<std::string> out;
    const int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[64] = {};
        SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

// Gives the zero-based index, or CB_ERR (-1) when nothing is selected.
int selection(void* list) { return static_cast<int>(SendMessageA(static_cast<HWND>(list), CB_GETCURSEL, 0, 0)); }

RECT inClient(HWND dialog, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    // The RECT is passed as two points, its top left and bottom right corners. With the client
    // area at (300, 200) on the screen, a control at (320, 210) comes out at (20, 10).
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A dialog that should have gone by now is closed, so that a fault fails the test instead of
// hanging it.
void CALLBACK closeLeftoverDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    // SetTimer timers repeat, so this makes the guard fire once. typeNextKey passes 0 here, as it
    // has already killed its own timer and only wants the closing step.
    KillTimer(nullptr, timer);
    if (gSettings && IsWindow(static_cast<HWND>(gSettings->dialog)))
        PostMessageA(static_cast<HWND>(gSettings->dialog), WM_CLOSE, 0, 0);
}

// Runs a message loop like the dialog's own until the dialog is gone.
void runLoopUntilDestroyed() {
    // With no window given, SetTimer picks the id itself and returns it. The callback runs from
    // DispatchMessageA in the loop below, so it can break a loop that would otherwise wait for
    // ever.
    const UINT_PTR guard = SetTimer(nullptr, 0, 5000, closeLeftoverDialog);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    // Needed when the dialog ends before the five seconds are up: a guard left running could close
    // the dialog of a later test.
    KillTimer(nullptr, guard);
}

// Each test gets a new Settings, reached through gSettings by the timer callbacks as well.
// Draining the queue before and after keeps a leftover WM_QUIT from ending the next test's loop at
// once.
class SetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        drainQueue();
        gSettings = &settings;
    }
    void TearDown() override {
        // DestroyWindow runs the window procedure before it returns, so gSettings is cleared only
        // after this and the drain.
        if (settings.dialog && IsWindow(static_cast<HWND>(settings.dialog)))
            DestroyWindow(static_cast<HWND>(settings.dialog));
        drainQueue();
        gSettings = nullptr;
    }
    Settings settings;
};

}  // namespace

TEST_F(SetupDialogTest, StandardControlsInPlaceWithTheirDefaults) {
    HWND dialog = static_cast<HWND>(buildSetupDialog(settings));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(className(dialog), "Setup");
    EXPECT_EQ(windowText(dialog), kDemoTitle);
    EXPECT_TRUE(IsWindowVisible(dialog));
    const HDC screen = GetDC(nullptr);
    EXPECT_EQ(settings.dpi, GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);

    const SetupLayout layout = layoutSetupDialog(settings.dpi);
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, layout.clientWidth);
    EXPECT_EQ(client.bottom, layout.clientHeight);
    // The client area is what must be centred, not the outer frame. On a desktop 1920 wide, a
    // client width of 400 puts the origin at x = 760.
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    RECT desktop{};
    GetClientRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(origin.x, (desktop.right - layout.clientWidth) / 2);
    EXPECT_EQ(origin.y, (desktop.bottom - layout.clientHeight) / 2);

    // Indexed by the numeric value of ControlKind, so the order here must follow that enum. Two
    // kinds share the Button class.
    const char* const kClasses[] = {"Static", "ComboBox", "Button", "Button"};
    for (const ControlSpec& c : layout.controls) {
        HWND control = GetDlgItem(dialog, c.id);
        ASSERT_TRUE(control) << "control " << c.id;
        EXPECT_STRCASEEQ(className(control).c_str(), kClasses[static_cast<int>(c.kind)]) << "control " << c.id;
        if (c.text) {
            EXPECT_EQ(windowText(control), c.text);
        }
        const RECT r = inClient(dialog, control);
        EXPECT_EQ(r.left, c.x) << "control " << c.id;
        EXPECT_EQ(r.top, c.y) << "control " << c.id;
        EXPECT_EQ(r.right - r.left, c.width) << "control " << c.id;
        // A closed list is as tall as its text; its height in the layout is that of the dropped list.
        if (c.kind != ControlKind::List) {
            EXPECT_EQ(r.bottom - r.top, c.height) << "control " << c.id;
        }
    }

    // The expected names are built from the current screen height, so the test holds on any
    // display for which the list is built the same way.
    const ResolutionList expected = buildResolutionList(GetSystemMetrics(SM_CYSCREEN));
    std::vector<std::string> names;
    for (int i = 0; i < expected.count; ++i) names.push_back(expected.entries[i].name);
    EXPECT_EQ(entries(static_cast<HWND>(settings.resolutionList)), names);
    EXPECT_EQ(entries(static_cast<HWND>(settings.graphicsList)), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(entries(static_cast<HWND>(settings.stereoList)), (std::vector<std::string>{"Disabled", "3D Anaglyph"}));
    EXPECT_EQ(selection(settings.resolutionList), expected.count - 1) << "Native";
    EXPECT_EQ(selection(settings.graphicsList), 2) << "High";
    EXPECT_EQ(selection(settings.stereoList), 0) << "Disabled";
    EXPECT_EQ(IsDlgButtonChecked(dialog, settings.fullscreenBoxId), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(settings.fullscreenBoxId, 7);
    EXPECT_EQ(settings.startButtonId, 8);
    EXPECT_EQ(GetFocus(), static_cast<HWND>(settings.startButton));
    EXPECT_EQ(gResolutionCount, expected.count);
    // Ties the preselected last entry to the real screen height, which is what makes it the native
    // one.
    EXPECT_EQ(gResolutionHeights[gResolutionCount - 1], GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(SetupDialogTest, TheButtonRecordsTheChoicesAndTheMonitor) {
    HWND dialog = static_cast<HWND>(buildSetupDialog(settings));
    ASSERT_TRUE(dialog);
    // CB_SETCURSEL sends the parent no CBN_SELCHANGE, so a dialog that only tracked that
    // notification would miss these choices.
    SendMessageA(static_cast<HWND>(settings.resolutionList), CB_SETCURSEL, 0, 0);
    SendMessageA(static_cast<HWND>(settings.graphicsList), CB_SETCURSEL, 1, 0);
    SendMessageA(static_cast<HWND>(settings.stereoList), CB_SETCURSEL, 1, 0);
    SendMessageA(static_cast<HWND>(settings.fullscreenBox), BM_CLICK, 0, 0);  // unchecks
    SendMessageA(static_cast<HWND>(settings.startButton), BM_CLICK, 0, 0);
    runLoopUntilDestroyed();

    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(settings.confirmed);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_EQ(settings.graphicsIndex, 1);
    EXPECT_EQ(settings.stereoIndex, 1);
    const int primaryWidth = GetSystemMetrics(SM_CXSCREEN), primaryHeight = GetSystemMetrics(SM_CYSCREEN);
    const int firstHeight = buildResolutionList(primaryHeight).entries[0].height;
    EXPECT_EQ(settings.height, firstHeight);
    // The width keeps the screen's proportions. For a 1920 by 1080 screen and a first height of
    // 720 it is 1920 * 720 / 1080 = 1280; dividing before multiplying would give 0 in integers.
    EXPECT_EQ(settings.width, primaryWidth * firstHeight / primaryHeight);

    MONITORINFO monitor{};
    // GetMonitorInfoA fails unless the size is filled in beforehand.
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    EXPECT_EQ(settings.monitorLeft, monitor.rcMonitor.left);
    EXPECT_EQ(settings.monitorTop, monitor.rcMonitor.top);
    EXPECT_EQ(settings.monitorWidth, monitor.rcMonitor.right - monitor.rcMonitor.left);
    EXPECT_EQ(settings.monitorHeight, monitor.rcMonitor.bottom - monitor.rcMonitor.top);
}

TEST_F(SetupDialogTest, ClosingWithoutTheButtonLeavesTheSettingsUnconfirmed) {
    HWND dialog = static_cast<HWND>(buildSetupDialog(settings));
    ASSERT_TRUE(dialog);
    // Posted, not sent, so the message is handled inside the loop that follows.
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    runLoopUntilDestroyed();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(settings.confirmed);
    // Still the initial value: a plain close must not record a resolution either.
    EXPECT_EQ(settings.height, 0);
}

namespace {

// Keys typed into the running dialog by a thread timer: the dialog's own loop dispatches it.
struct KeyScript {
    std::vector<UINT> keys;  // sent to the focused control, one per tick
    size_t next = 0;
    bool dropResolutionList = false;
};
// A timer callback has no parameter for user data, so the script is reached through this pointer.
// It is null except while a test is typing.
KeyScript* gScript = nullptr;

// Each tick types one key, leaving the dialog's loop time to handle it before the next. Once the
// keys run out, the tick after closes a dialog that is still open, so runSetupDialog returns and
// the test can fail on its checks.
void CALLBACK typeNextKey(HWND, UINT, UINT_PTR timer, DWORD) {
    Settings& s = *gSettings;
    if (!gScript || gScript->next >= gScript->keys.size() || !IsWindow(static_cast<HWND>(s.dialog))) {
        KillTimer(nullptr, timer);
        closeLeftoverDialog(nullptr, 0, 0, 0);
        return;
    }
    // Done on the first tick, before any key goes out, because the list can only be dropped once
    // the dialog exists.
    if (gScript->next == 0 && gScript->dropResolutionList) {
        SetFocus(static_cast<HWND>(s.resolutionList));
        SendMessageA(static_cast<HWND>(s.resolutionList), CB_SHOWDROPDOWN, TRUE, 0);
    }
    const UINT key = gScript->keys[gScript->next++];
    // Asked anew on each tick, since an earlier key may have moved the focus.
    HWND focus = GetFocus();
    // Posting takes the key through the dialog's message loop, where Return can be treated
    // specially; SendMessageA would go straight to the control and bypass it.
    PostMessageA(focus, WM_KEYDOWN, key, 1);
    PostMessageA(focus, WM_KEYUP, key, 0xC0000001);
}

}  // namespace

TEST_F(SetupDialogTest, ReturnPressesTheButtonButFirstClosesADroppedList) {
    KeyScript script;
    script.dropResolutionList = true;
    // Home picks the first entry in the dropped list, the first Return closes it, the second starts.
    script.keys = {VK_HOME, VK_RETURN, VK_RETURN};
    // The script and its timer must be in place first, as runSetupDialog does not return until the
    // dialog has ended.
    gScript = &script;
    SetTimer(nullptr, 0, 100, typeNextKey);
    runSetupDialog(settings);
    gScript = nullptr;

    // A count of 2 would mean that the first Return had already started the demo instead of just
    // closing the list.
    EXPECT_EQ(script.next, 3u) << "the dialog closed before the last key";
    EXPECT_TRUE(settings.confirmed);
    // The default is the last entry, so on a list with several heights the first one shows that
    // Home took effect and that closing the list kept the choice.
    EXPECT_EQ(settings.height, buildResolutionList(GetSystemMetrics(SM_CYSCREEN)).entries[0].height);
}

}  // namespace velorin
