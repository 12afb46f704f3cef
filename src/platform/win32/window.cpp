#include "platform/window.h"

#include "platform/fatal_error.h"
#include "platform/win32/program_icon.h"
#include "platform/win32/window_procedure.h"

#include <windows.h>

namespace velorin {

namespace {

const char kWindowClass[] = "Demo";
const char kInitialTitle[] = "Demo";

// The window's own device context (the class has CS_OWNDC); there is one demo window per process.
HDC gDeviceContext = nullptr;

// clang-format off
const PIXELFORMATDESCRIPTOR kPixelFormat = {
    sizeof(PIXELFORMATDESCRIPTOR),
    1,
    PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
    PFD_TYPE_RGBA,
    32,  // colour bits
    8, 0, 8, 0, 8, 0, 8, 0,  // red, green, blue, alpha: bits and shift
    0, 0, 0, 0, 0,           // no accumulation buffer
    32,                      // depth bits
    0,                       // stencil bits
    0,                       // auxiliary buffers
    PFD_MAIN_PLANE,
    0, 0, 0, 0,
};
// clang-format on

constexpr DWORD kFullScreenStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// A title bar and a close box, but no resizing, minimising or maximising.
constexpr DWORD kWindowedStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;

using SwapIntervalProc = BOOL(WINAPI*)(int interval);

}  // namespace

void Window::create(int width, int height, int monitorLeft, int monitorTop, int monitorWidth, int monitorHeight,
                    bool fullscreen) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = demoWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = programIcon(instance);
    windowClass.lpszClassName = kWindowClass;
    if (!RegisterClassA(&windowClass)) fatalError("Could not register window class.");
    videoStarted = true;

    const WindowPlacement place =
        placeWindow(width, height, monitorLeft, monitorTop, monitorWidth, monitorHeight, fullscreen);
    if (place.borderless) ShowCursor(FALSE);
    const DWORD style = place.borderless ? kFullScreenStyle : kWindowedStyle;
    RECT rect{place.x, place.y, place.x + place.width, place.y + place.height};
    AdjustWindowRect(&rect, style, FALSE);

    HWND window = CreateWindowExA(WS_EX_APPWINDOW, kWindowClass, kInitialTitle, style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, instance, nullptr);
    if (!window) fatalError("Could not create window.");
    native = window;
    SetWindowTextA(window, kDemoTitle);
    SetForegroundWindow(window);
    SetFocus(window);

    gDeviceContext = GetDC(window);
    if (!gDeviceContext) fatalError("Could not create drawing context.");
    const int format = ChoosePixelFormat(gDeviceContext, &kPixelFormat);
    if (format == 0) fatalError("Could not choose pixel format.");
    if (!SetPixelFormat(gDeviceContext, format, &kPixelFormat)) fatalError("Could not set pixel format.");

    // The driver's default context, a compatibility profile. The device needs nothing that only
    // that profile offers (it binds its own vertex array object and draws triangles), so a core
    // profile would do as well.
    HGLRC context = wglCreateContext(gDeviceContext);
    if (!context || !wglMakeCurrent(gDeviceContext, context)) fatalError("Could not create OpenGL rendering context.");
    glContext = context;

    // One vertical blank per swap paces the demo; a driver without the extension runs unpaced.
    const auto swapInterval =
        reinterpret_cast<SwapIntervalProc>(reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")));
    if (swapInterval) swapInterval(1);
}

void Window::destroy() {
    HWND window = static_cast<HWND>(native);
    if (gDeviceContext) {
        wglMakeCurrent(nullptr, nullptr);
        if (glContext) wglDeleteContext(static_cast<HGLRC>(glContext));
        ReleaseDC(window, gDeviceContext);
        gDeviceContext = nullptr;
        glContext = nullptr;
    }
    if (window) {
        DestroyWindow(window);
        native = nullptr;
    }
    if (videoStarted) {
        UnregisterClassA(kWindowClass, GetModuleHandleA(nullptr));
        videoStarted = false;
    }
    // The display mode is never changed; this only returns it to the registry's should anything
    // else have changed it.
    ChangeDisplaySettingsA(nullptr, 0);
    ShowCursor(TRUE);
}

void Window::swapBuffers() {
    if (gDeviceContext) SwapBuffers(gDeviceContext);
}

}  // namespace velorin
