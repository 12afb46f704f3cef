/*
 * Tests for a native window by querying SDL's system handle, which needs info.version filled
 * first.
 */
#include "platform/sdl/native_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace velorin {

bool hasNativeDrawable(SDL_Window* window) {
    SDL_SysWMinfo info{};
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE;
}

}  // namespace velorin
