#include "platform/fatal_error.h"

#include <SDL.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>

namespace velorin {

void fatalError(const char* message) {
    std::fprintf(stderr, "Fatal error: %s\n", message);
    std::fflush(stderr);
    // SDL falls back to printing when no display is available; it never blocks without one.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland))
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Fatal error", message, nullptr);
    _exit(1);
}

}  // namespace velorin
