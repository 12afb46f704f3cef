#pragma once

#include <cstdint>

namespace velorin {

class Demo;
struct DemoSeek;
struct WindowConfig;

// Renders demo time `t` into the window's back buffer and reads it back into `pixels` (RGBA8,
// bottom row first, window size), through the Demo's seek and frame. Times must come in ascending
// order: `seek` carries how far the earlier shots' updates have been replayed. Returns the render
// time in ms (up to glFinish).
double renderFrameAt(Demo& demo, const WindowConfig& config, int32_t t, DemoSeek& seek, uint8_t* pixels);

}  // namespace velorin
