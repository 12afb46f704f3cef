#include "platform/clock.h"

#include <SDL.h>

void Clock::startAt(int32_t t) {
    start = t;
    update(t);
}

void Clock::update(int32_t t) {
    now = t;
    elapsed = static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(start));
}

int32_t currentTimeMs() {
    // SDL starts its tick counter lazily; initialising the timer twice is harmless.
    static const bool timerReady = SDL_InitSubSystem(SDL_INIT_TIMER) == 0;
    (void)timerReady;
    return static_cast<int32_t>(SDL_GetTicks());
}
