#pragma once

#include "timeline/clock.h"

#include <cstdint>

namespace velorin {

// What one loop iteration talks to, so the loop runs the same against the real window, clock and
// demo as against a scripted clock in tests.
struct MainLoopCalls {
    void* context = nullptr;
    bool (*pump)(void* context) = nullptr;    // false: the user asked to quit
    int32_t (*now)(void* context) = nullptr;  // the millisecond counter
    void (*frame)(void* context, Clock clock) = nullptr;
    void (*swap)(void* context) = nullptr;
};

// Pump, read the clock, stop when time is over, else draw and present; repeat. The clock must have
// been started. Returns the number of frames drawn.
int runMainLoop(Clock& clock, const MainLoopCalls& calls);

}  // namespace velorin
