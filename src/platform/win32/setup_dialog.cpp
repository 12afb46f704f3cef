/*
 * Puts up a plain window with lists, a check box and a button, and turns what the user picked into
 * one confirmSettings call. runSetupDialog builds the window and then pumps messages until the
 * window's destruction posts the quit message. The window procedure has no parameter for the
 * settings, so it reaches them through gSettings, which buildSetupDialog sets before it creates
 * the window. Pressing the button confirms and then destroys the window, while the close box
 * destroys it with nothing confirmed.
 */
#include "platform/setup_dialog.h"

#include "platform/settings.h"
#include "platform/setup_layout.h"
#include "platform/win32/program_icon.h"
#include "platform/window.h"

#include <windows.h>

namespace velorin {

namespace {

const char kDialogClass[] = "Setup";
// Without WS_THICKFRAME the user cannot resize the window, so the fixed control positions stay
// valid. WS_VISIBLE is left out because the window is shown only after its controls exist.
constexpr DWORD kDialogStyle = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;

struct ControlClass {
    const char* className;
    DWORD style;
};

// Indexed by ControlKind.
const ControlClass kControlClasses[] = {
    {"STATIC", WS_CHILD | WS_VISIBLE | SS_RIGHT},
    {"COMBOBOX", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_AUTOHSCROLL | CBS_DROPDOWNLIST},
    {"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
    {"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
};

// Filled when the dialog is built and handed on by confirm, so the picked index refers to the same
// entries that the list showed.
ResolutionList gResolutions;

HWND asWindow(void* handle) { return static_cast<HWND>(handle); }

// The zero-based index of the selected entry, or CB_ERR (-1) when none is selected.
int selection(void* list) { return static_cast<int>(SendMessageA(asWindow(list), CB_GETCURSEL, 0, 0)); }

// Reads the controls through their live handles, so it has to run before the window is destroyed.
void confirm(Settings& s) {
    HWND dialog = asWindow(s.dialog);
    SetupChoice choice{};
    choice.resolutionIndex = selection(s.resolutionList);
    choice.graphicsIndex = selection(s.graphicsList);
    choice.stereoIndex = selection(s.stereoList);
    choice.fullscreenChecked = IsDlgButtonChecked(dialog, s.fullscreenBoxId) == BST_CHECKED;

    MONITORINFO monitor{};
    // GetMonitorInfoA fails unless the record's size is filled in first.
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    choice.monitorLeft = monitor.rcMonitor.left;
    choice.monitorTop = monitor.rcMonitor.top;
    // Monitor edges are virtual screen coordinates, so the size is a difference: a monitor from
    // 1920 to 3840 has left 1920 and width 1920.
    choice.monitorWidth = monitor.rcMonitor.right - monitor.rcMonitor.left;
    choice.monitorHeight = monitor.rcMonitor.bottom - monitor.rcMonitor.top;
    // The render size keeps the primary screen's aspect ratio, whichever monitor the dialog is on.
    choice.primaryWidth = GetSystemMetrics(SM_CXSCREEN);
    choice.primaryHeight = GetSystemMetrics(SM_CYSCREEN);
    confirmSettings(s, choice, gResolutions);
}

LRESULT CALLBACK setupWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    // Only the button confirms; the close box goes to DefWindowProc and destroys the window as is.
    if (message == WM_COMMAND && gSettings && gSettings->startButtonId != 0 &&
        LOWORD(wParam) == gSettings->startButtonId) {
        // DestroyWindow sends WM_DESTROY before it returns and takes the child controls with it,
        // so the choices must be read first.
        confirm(*gSettings);
        DestroyWindow(window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The lists have no CBS_SORT style, so entries keep the order of `names` and a selected index is
// also an index into that array. The combo box stores its own copy of each string.
void fillList(HWND list, const char* const* names, int count, int selected) {
    for (int i = 0; i < count; ++i) SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i]));
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// The window runs without a dialog manager, so a push button answers only the space bar. Return
// presses "Test" as well, except while a list is dropped down: there it picks the entry.
bool pressesStart(const MSG& message, const Settings& s) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN) return false;
    HWND dialog = asWindow(s.dialog);
    // Key messages go to the window with the focus, which is usually one of the controls and not
    // the dialog itself.
    if (message.hwnd != dialog && !IsChild(dialog, message.hwnd)) return false;
    void* const lists[] = {s.resolutionList, s.graphicsList, s.stereoList};
    for (void* list : lists)
        if (SendMessageA(asWindow(list), CB_GETDROPPEDSTATE, 0, 0)) return false;
    return true;
}

}  // namespace

// Returns null when the window cannot be created. The order matters: DPI awareness comes before
// measuring, the layout before the frame, and the font and resolution names before the controls
// that use them.
void* buildSetupDialog(Settings& s) {
    gSettings = &s;
    // Must precede the DPI query and the first window: a process that is not DPI aware is told 96
    // and has its windows scaled by the system.
    SetProcessDPIAware();
    // The screen's device context is kept: the dialog lives once per process.
    s.dpi = GetDeviceCaps(GetDC(nullptr), LOGPIXELSX);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    s.instance = instance;

    // A second dialog in the same process finds the class already registered, which is fine.
    WNDCLASSA windowClass{};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = setupWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = programIcon(instance);
    // A system colour stands in for a brush as its index plus one, which keeps index 0 distinct
    // from a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_MENU + 1));
    windowClass.lpszClassName = kDialogClass;
    RegisterClassA(&windowClass);

    const SetupLayout layout = layoutSetupDialog(s.dpi);
    RECT desktop{};
    GetClientRect(GetDesktopWindow(), &desktop);
    int left = 0, top = 0;
    centreDialog(desktop.right - desktop.left, desktop.bottom - desktop.top, layout.clientWidth, layout.clientHeight,
                 &left, &top);
    // The layout gives the client area, and AdjustWindowRectEx grows it by the caption and
    // borders. With 3-pixel side borders, a client area from 100 to 500 becomes a frame from 97 to
    // 503, created 406 wide.
    RECT frame{left, top, left + layout.clientWidth, top + layout.clientHeight};
    AdjustWindowRectEx(&frame, kDialogStyle, FALSE, WS_EX_APPWINDOW);
    HWND dialog =
        CreateWindowExA(WS_EX_APPWINDOW, kDialogClass, kDemoTitle, kDialogStyle, frame.left, frame.top,
                        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (!dialog) return nullptr;
    s.dialog = dialog;

    NONCLIENTMETRICSA metrics{};
    static_assert(sizeof metrics == 344, "the record of Windows Vista and later");
    // The size tells the system which version of the record the caller uses; one it does not know
    // makes the call fail.
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectA(&metrics.lfMessageFont);
    // WM_SETFONT does not hand over ownership, and the controls go on drawing with this font, so
    // it must outlive them.
    s.font = font;
    SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);

    const char* resolutionNames[kMaxResolutionEntries];
    gResolutions = offerResolutions(GetSystemMetrics(SM_CYSCREEN), resolutionNames);

    for (const ControlSpec& c : layout.controls) {
        const ControlClass& kind = kControlClasses[static_cast<int>(c.kind)];
        s.nextControlId = c.id;
        // For a child window the menu argument carries the control id. WM_COMMAND brings it back
        // in the low word of wParam, and the check box calls find their control by it.
        HWND control = CreateWindowExA(0, kind.className, c.text ? c.text : "", kind.style, c.x, c.y, c.width, c.height,
                                       dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
        // A new control starts with the system font and does not inherit its parent's, so each one
        // is told.
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        switch (c.kind) {
        case ControlKind::Label:
            break;
        case ControlKind::List:
            if (c.id == kResolutionListId) {
                s.resolutionList = control;
                // The last entry is preselected: with five resolutions that is index 4.
                fillList(control, resolutionNames, gResolutions.count, gResolutions.count - 1);
            } else if (c.id == kGraphicsListId) {
                s.graphicsList = control;
                fillList(control, kGraphicsNames, 3, kDefaultGraphicsIndex);
            } else {
                // Any list id other than the two tested above lands here, so another list in the
                // layout needs its own branch.
                s.stereoList = control;
                fillList(control, kStereoNames, 2, kDefaultStereoIndex);
            }
            break;
        case ControlKind::CheckBox:
            s.fullscreenBox = control;
            s.fullscreenBoxId = c.id;
            CheckDlgButton(dialog, c.id, BST_CHECKED);
            break;
        case ControlKind::Button:
            s.startButton = control;
            // Once this id is stored, the window procedure can recognise the button's command.
            s.startButtonId = c.id;
            break;
        }
    }

    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    // With the focus on the button, the space bar presses it straight away.
    SetFocus(asWindow(s.startButton));
    return dialog;
}

void runSetupDialog(Settings& s) {
    if (!buildSetupDialog(s)) return;
    MSG message;
    // GetMessage answers -1 on an error, which would otherwise spin here for good.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (pressesStart(message, s)) {
            // SendMessageA runs the window procedure before it returns, so the dialog is already
            // confirmed and destroyed here. The key message is then dropped, as its target window
            // is gone, and the next GetMessageA finds the quit message.
            SendMessageA(asWindow(s.dialog), WM_COMMAND, MAKEWPARAM(s.startButtonId, BN_CLICKED),
                         reinterpret_cast<LPARAM>(s.startButton));
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace velorin
