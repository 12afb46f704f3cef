#pragma once

#include "platform/clock.h"

struct RenderDevice;
struct WindowConfig;

// The top-level object of the demo: loads everything, then renders one frame per call.
class Demo {
public:
    explicit Demo(RenderDevice& device);
    void load(WindowConfig& config);
    // The clock by value: the frame fills in its own copy's scene time.
    void frame(Clock clock);

    WindowConfig* config = nullptr;
    RenderDevice* device = nullptr;
};
