#include "platform/clock.h"

#include <SDL.h>

namespace velorin {

int32_t currentTimeMs() {
    // SDL starts its tick counter lazily; initialising the timer twice is harmless.
    static const bool timerReady = SDL_InitSubSystem(SDL_INIT_TIMER) == 0;
    (void)timerReady;
    return static_cast<int32_t>(SDL_GetTicks());
}

}  // namespace velorin
