#pragma once

namespace velorin {

// The one demo window with its OpenGL 4.6 compatibility context. Creation either succeeds, leaving
// the context current, or ends the process through fatalError.
struct Window {
    void* native = nullptr;     // the backend's window (SDL_Window*, HWND)
    void* glContext = nullptr;  // the backend's context (SDL_GLContext, HGLRC)
    bool videoStarted = false;

    // width x height is the client size; in full screen the caller passes the monitor's size.
    void create(int width, int height, int monitorLeft, int monitorTop, int monitorWidth, int monitorHeight,
                bool fullscreen);
    // Safe after a partial creation; shows the cursor again.
    void destroy();
    void swapBuffers();
};

// Where the window goes: the client rectangle and whether it has a frame.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool borderless = false;
};

// Full screen covers the monitor at its own origin; windowed centres the client area on the monitor
// (an arithmetic half of the difference, so a window larger than the monitor starts left/above it).
WindowPlacement placeWindow(int width, int height, int monitorLeft, int monitorTop, int monitorWidth, int monitorHeight,
                            bool fullscreen);

// The title of the demo window and of the setup dialog.
extern const char kDemoTitle[];

}  // namespace velorin
