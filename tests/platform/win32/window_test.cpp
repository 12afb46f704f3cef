// The demo window on a real display (the Wine run has Xvfb behind it): placement, styles, title,
// pixel format, the OpenGL context and its entry points, and what destroy gives back.

#include "platform/window.h"
#include "platform/gl_lookup.h"

#include "window_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Comes first: the headers after it use its types without including it.
#include <windows.h>

#include <GL/gl.h>

namespace velorin {

namespace {

RECT clientOnScreen(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

// The cursor's display counter, read without changing it.
int cursorCount() {
    ShowCursor(TRUE);
    return ShowCursor(FALSE);
}

}  // namespace

TEST(Win32Window, WindowedIsCentredOnTheMonitorWithTitleFrameAndAGlContext) {
    const int monitorWidth = GetSystemMetrics(SM_CXSCREEN), monitorHeight = GetSystemMetrics(SM_CYSCREEN);
    Window window;
    window.create(320, 200, 0, 0, monitorWidth, monitorHeight, false);
    HWND hwnd = static_cast<HWND>(window.native);
    ASSERT_TRUE(IsWindow(hwnd));

    EXPECT_EQ(windowText(hwnd), kDemoTitle);
    EXPECT_EQ(className(hwnd), "Demo");
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_VISIBLE), WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_POPUP), 0);
    EXPECT_TRUE(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW);

    const RECT client = clientOnScreen(hwnd);
    EXPECT_EQ(client.right - client.left, 320);
    EXPECT_EQ(client.bottom - client.top, 200);
    EXPECT_EQ(client.left, (monitorWidth - 320) >> 1);
    EXPECT_EQ(client.top, (monitorHeight - 200) >> 1);

    // The context is current here, on a double-buffered RGBA format with a depth buffer.
    ASSERT_NE(window.glContext, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), static_cast<HGLRC>(window.glContext));
    HDC dc = wglGetCurrentDC();
    PIXELFORMATDESCRIPTOR format{};
    DescribePixelFormat(dc, GetPixelFormat(dc), sizeof format, &format);
    EXPECT_TRUE(format.dwFlags & PFD_DOUBLEBUFFER);
    EXPECT_TRUE(format.dwFlags & PFD_SUPPORT_OPENGL);
    EXPECT_EQ(format.iPixelType, PFD_TYPE_RGBA);
    EXPECT_GE(format.cRedBits, 8);
    EXPECT_GE(format.cDepthBits, 24);

    window.destroy();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    WNDCLASSA registered;
    EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), "Demo", &registered)) << "class still registered";
    drainQueue();  // the destruction posted a quit
}

TEST(Win32Window, ContextOffersTheCompatibilityEntryPointsAndPresents) {
    Window window;
    window.create(64, 48, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), false);

    // Entry points past OpenGL 1.1 come from the driver, the 1.1 ones from opengl32 itself.
    for (const char* name : {"glCreateShader", "glBindBufferBase", "glDrawArraysInstanced", "glClear", "glGetString"})
        EXPECT_NE(lookupGlProc(name), nullptr) << name;
    EXPECT_EQ(lookupGlProc("glNoSuchEntryPoint"), nullptr);

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_GE(std::strcmp(version, "4.6"), 0) << version;

    // Quads without a vertex array object: what a core-profile context would refuse.
    glViewport(0, 0, 64, 48);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    unsigned char pixel[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(32, 24, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[2], 0);

    // The swap puts the picture on the screen.
    window.swapBuffers();
    glFinish();
    Sleep(100);
    const RECT client = clientOnScreen(static_cast<HWND>(window.native));
    HDC screen = GetDC(nullptr);
    const COLORREF shown = GetPixel(screen, client.left + 32, client.top + 24);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(shown, RGB(255, 0, 0));

    window.destroy();
    drainQueue();
}

TEST(Win32Window, FullScreenCoversTheMonitorWithoutFrameAndHidesTheCursorUntilDestroyed) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    const int cursorBefore = cursorCount();
    Window window;
    window.create(width, height, 0, 0, width, height, true);
    HWND hwnd = static_cast<HWND>(window.native);
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_EQ(style & WS_CAPTION, 0);
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(outer.left, 0);
    EXPECT_EQ(outer.top, 0);
    EXPECT_EQ(outer.right, width);
    EXPECT_EQ(outer.bottom, height);
    EXPECT_EQ(cursorCount(), cursorBefore - 1);

    window.destroy();
    EXPECT_EQ(cursorCount(), cursorBefore);
    drainQueue();
}

}  // namespace velorin
