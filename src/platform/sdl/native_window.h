#pragma once

struct SDL_Window;

namespace velorin {

// True when the window has a native drawable behind it. Kept apart from window.h because the
// system headers it needs define their own `Window`.
bool hasNativeDrawable(SDL_Window* window);

}  // namespace velorin
