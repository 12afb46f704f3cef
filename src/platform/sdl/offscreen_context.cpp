/*
 * Gives the program an OpenGL 4.6 context on a hidden window, so it can render without a visible
 * one. Opening sets the environment, starts SDL video, then creates window and context, which stay
 * in two file-wide pointers until closing. The context pointer alone decides whether it counts as
 * open.
 */
#include "platform/offscreen_context.h"

#include "platform/gl_environment.h"

#include <SDL.h>
#include <cstdlib>

namespace velorin {

namespace {
SDL_Window* gWindow = nullptr;
SDL_GLContext gContext = nullptr;
}  // namespace

void prepareOffscreenEnvironment() {
    // The final 0 keeps a driver already set in the environment. SDL reads the variable when video
    // starts, so this must run before that.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    requestGlCompatibilityProfile();
}

bool openOffscreenContext(int width, int height, const char** error, GlProfile profile) {
    // A repeat call keeps the existing context, ignoring the new size and profile.
    if (gContext) return true;
    // Mesa's software driver gives 4.6 only when told to. Its compatibility override ("4.6COMPAT")
    // answers a core request with a compatibility context, so a core request replaces it.
    if (profile == GlProfile::Core) setenv("MESA_GL_VERSION_OVERRIDE", "4.6", 1);
    prepareOffscreenEnvironment();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // Attributes must precede window creation, which uses them to pick the pixel format.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile == GlProfile::Core ? SDL_GL_CONTEXT_PROFILE_CORE
                                                                                : SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 6);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    gWindow = SDL_CreateWindow("Velorin", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!gWindow) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    gContext = SDL_GL_CreateContext(gWindow);
    if (!gContext) {
        if (error) *error = SDL_GetError();
        // Undoes the earlier steps, so a retry starts with both pointers null.
        SDL_DestroyWindow(gWindow);
        gWindow = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(gWindow, gContext);
    return true;
}

void closeOffscreenContext() {
    // The context goes before its window; nulling both pointers lets a later open build new ones.
    if (gContext) SDL_GL_DeleteContext(gContext);
    if (gWindow) SDL_DestroyWindow(gWindow);
    gContext = nullptr;
    gWindow = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool offscreenContextIsOpen() { return gContext != nullptr; }

void swapOffscreenContext() {
    if (gWindow) SDL_GL_SwapWindow(gWindow);
}

}  // namespace velorin
