#pragma once

#include <cstdint>

namespace velorin {

class Demo;
struct WindowConfig;

// Renders demo time `t` into the window's back buffer and reads it back into `pixels` (RGBA8,
// bottom row first, window size). Times must come in ascending order: `replayedShots` carries how
// far the earlier shots' updates have been replayed. Returns the render time in ms (up to glFinish).
double renderFrameAt(Demo& demo, const WindowConfig& config, int32_t t, int32_t& replayedShots, uint8_t* pixels);

}  // namespace velorin
