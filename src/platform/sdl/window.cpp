#include "platform/window.h"

#include "platform/fatal_error.h"
#include "platform/sdl/native_window.h"

#include <SDL.h>

namespace velorin {

namespace {

// How long window creation waits for a window manager to announce its frame: 12 x 20 ms.
constexpr int kFrameSizeAttempts = 12;
constexpr Uint32 kFrameSizeWaitMs = 20;

// The framebuffer every context of the demo asks for; the depth request is filled in per attempt.
bool requestFramebuffer(int depthBits) {
    bool ok = true;
    ok &= SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY) == 0;
    ok &= SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4) == 0;
    ok &= SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 6) == 0;
    ok &= SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8) == 0;
    ok &= SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8) == 0;
    ok &= SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8) == 0;
    ok &= SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8) == 0;
    ok &= SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits) == 0;
    ok &= SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0) == 0;
    ok &= SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1) == 0;
    return ok;
}

// True when the context's framebuffer is what the demo relies on: double-buffered, 8-bit colour
// channels and at least 24 depth bits.
bool framebufferIsUsable() {
    int doubleBuffer = 0, red = 0, green = 0, blue = 0, depth = 0;
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    return doubleBuffer == 1 && red >= 8 && green >= 8 && blue >= 8 && depth >= 24;
}

// The framed window still waiting to be moved to its client position; one window per process.
struct PendingPlacement {
    SDL_Window* window = nullptr;
    int x = 0;
    int y = 0;
};
PendingPlacement pendingPlacement;

}  // namespace

void settleWindowPlacement() {
    if (!pendingPlacement.window) return;
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(pendingPlacement.window, &top, &left, nullptr, nullptr) != 0) return;
    if (top == 0 && left == 0) return;
    SDL_SetWindowPosition(pendingPlacement.window, pendingPlacement.x, pendingPlacement.y);
    pendingPlacement = {};
}

void Window::create(int width, int height, int monitorLeft, int monitorTop, int monitorWidth, int monitorHeight,
                    bool fullscreen) {
    SDL_Window* sdlWindow = nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fatalError("Could not register window class.");
    videoStarted = true;

    const WindowPlacement place =
        placeWindow(width, height, monitorLeft, monitorTop, monitorWidth, monitorHeight, fullscreen);
    if (fullscreen) SDL_ShowCursor(SDL_DISABLE);

    // The window's visual fixes its pixel format, so the request goes in before the window exists.
    if (!requestFramebuffer(32)) fatalError("Could not choose pixel format.");
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | (place.borderless ? SDL_WINDOW_BORDERLESS : 0);
    sdlWindow = SDL_CreateWindow(kDemoTitle, place.x, place.y, place.width, place.height, flags);
    if (!sdlWindow) {
        // Many drivers offer no 32-bit depth buffer; 24 bits is what the demo really needs.
        if (!requestFramebuffer(24)) fatalError("Could not choose pixel format.");
        sdlWindow = SDL_CreateWindow(kDemoTitle, place.x, place.y, place.width, place.height, flags);
    }
    if (!sdlWindow) fatalError("Could not create window.");
    native = sdlWindow;
    // A window manager puts its frame, not the client area, where the window asked to be. Once the
    // manager has announced the frame's size, moving once puts the client area where the placement
    // wants it. Creation waits a short while for that; a manager too busy to answer in time gets its
    // move from the event pump once the frame is known. Without a manager no frame ever comes: the
    // wait is all it costs, and the pending move just stays pending.
    if (!place.borderless) {
        pendingPlacement = {sdlWindow, place.x, place.y};
        for (int attempt = 0; attempt < kFrameSizeAttempts && pendingPlacement.window; ++attempt) {
            SDL_PumpEvents();
            settleWindowPlacement();
            if (pendingPlacement.window) SDL_Delay(kFrameSizeWaitMs);
        }
    }
    SDL_RaiseWindow(sdlWindow);

    if (!hasNativeDrawable(sdlWindow)) fatalError("Could not create drawing context.");

    // The request above names version and profile, so a driver that cannot give both refuses the
    // context here; the message says which, since that is what a user has to look for.
    glContext = SDL_GL_CreateContext(sdlWindow);
    if (!glContext)
        fatalError(
            "Could not create OpenGL rendering context. "
            "The driver offers no OpenGL 4.6 context with the compatibility profile.");
    if (SDL_GL_MakeCurrent(sdlWindow, glContext) != 0) fatalError("Could not create OpenGL rendering context.");
    if (!framebufferIsUsable()) fatalError("Could not set pixel format.");

    // Vertical sync paces the demo; a driver that refuses it simply runs unpaced.
    SDL_GL_SetSwapInterval(1);
    SDL_DisableScreenSaver();
}

void Window::destroy() {
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(native);
    if (glContext) {
        SDL_GL_MakeCurrent(sdlWindow, nullptr);
        SDL_GL_DeleteContext(glContext);
        glContext = nullptr;
    }
    if (sdlWindow) {
        if (pendingPlacement.window == sdlWindow) pendingPlacement = {};
        SDL_DestroyWindow(sdlWindow);
        native = nullptr;
    }
    if (videoStarted) {
        SDL_ShowCursor(SDL_ENABLE);
        SDL_EnableScreenSaver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
    }
}

void Window::swapBuffers() {
    if (native) SDL_GL_SwapWindow(static_cast<SDL_Window*>(native));
}

}  // namespace velorin
