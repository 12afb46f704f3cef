#pragma once

#include <cstdint>

namespace velorin {

// How long the demo plays; the driver's loop stops once the clock is strictly past it.
constexpr int32_t kDemoLengthMs = 177000;

// Demo time in signed 32-bit milliseconds. The counter it reads wraps after ~49 days, so the
// difference is taken modulo 2^32 and read back as signed, which stays right across a wrap.
struct Clock {
    int32_t start = 0;
    int32_t now = 0;
    int32_t elapsed = 0;
    // Not written by the clock: each frame fills it in its own copy.
    int32_t sceneTime = 0;

    // start = t, then update(t).
    void startAt(int32_t t) {
        start = t;
        update(t);
    }
    // now = t, elapsed = t - start.
    void update(int32_t t) {
        now = t;
        elapsed = static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(start));
    }
};

inline bool demoTimeIsOver(const Clock& clock) { return clock.elapsed > kDemoLengthMs; }

}  // namespace velorin
