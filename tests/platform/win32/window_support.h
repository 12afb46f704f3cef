#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace velorin {

// Small pieces the Win32 window tests share.

// A hidden top-level window of its own class `className`, run by `procedure`.
inline HWND createHiddenWindow(const char* className, WNDPROC procedure) {
    WNDCLASSA c{};
    c.lpfnWndProc = procedure;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = className;
    RegisterClassA(&c);
    return CreateWindowExA(0, className, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, c.hInstance, nullptr);
}

// A hidden window whose procedure records the messages it is sent, for tests of the message pump.
class RecordingWindow {
public:
    RecordingWindow() : window_(createHiddenWindow("VelorinRecordingWindow", procedure)) {
        SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~RecordingWindow() {
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    HWND handle() const { return window_; }
    std::vector<UINT> received;  // messages at or above WM_USER

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self && message >= WM_USER) self->received.push_back(message);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    HWND window_ = nullptr;
};

// Takes every message of this thread's queue without dispatching it; true when a WM_QUIT was among them.
inline bool drainQueue() {
    bool quit = false;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        if (m.message == WM_QUIT) quit = true;
    return quit;
}

inline std::string windowText(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

inline std::string className(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

}  // namespace velorin
