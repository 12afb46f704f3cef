/*
 * Drains SDL's event queue without waiting and returns false at the first quit event, window close
 * or Escape press, leaving later events queued.
 */
#include "platform/events.h"

#include "platform/sdl/native_window.h"

#include <SDL.h>

namespace velorin {

namespace {

bool isQuitRequest(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        return true;
    case SDL_WINDOWEVENT:
        return event.window.event == SDL_WINDOWEVENT_CLOSE;
    case SDL_KEYDOWN:
        return event.key.keysym.sym == SDLK_ESCAPE;
    default:
        return false;
    }
}

}  // namespace

bool pumpMessages() {
    // Runs on every pump because the frame size may become known only now.
    settleWindowPlacement();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (isQuitRequest(event)) return false;
    return true;
}

}  // namespace velorin
