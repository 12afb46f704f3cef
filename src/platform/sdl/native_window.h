#pragma once

struct SDL_Window;

namespace velorin {

// True when the window has a native drawable behind it. Kept apart from window.h because the
// system headers it needs define their own `Window`.
bool hasNativeDrawable(SDL_Window* window);

// Moves a framed window whose manager announced its frame only after creation, so that its client
// area lands where the placement put it. Does nothing once that is done, or without a frame.
void settleWindowPlacement();

}  // namespace velorin
