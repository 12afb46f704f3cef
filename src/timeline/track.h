#pragma once

#include <cstdint>

#include "math/quat.h"
#include "math/vec.h"
#include "timeline/interpolation.h"

namespace velorin {

// A keyframed value over integer milliseconds: `times` ascending (equal neighbours make a corner),
// one value per key, first key at 0. Instantiated for float, Vec3 and Quat.
//
// Tracks are globals built by static initialisers and torn down by exit handlers, so the type has
// no C++ destructor: `destroy()` returns the key storage and must be called exactly once by whoever
// built the track. The default state (no keys) is constant-initialised, which keeps global tracks
// out of the C++ dynamic-initialisation order.
template <typename T>
struct Track {
    using Evaluator = T (*)(int32_t timeMs);

    // When set, evaluation returns its result and ignores the keys.
    Evaluator evaluator = nullptr;
    // How many times the key sequence plays; 0 repeats forever.
    int32_t loopCount = 1;
    int32_t timeCount = 0;
    int32_t* times = nullptr;
    int32_t valueCount = 0;
    T* values = nullptr;
    InterpolationMode mode = InterpolationMode::Linear;

    constexpr Track() = default;
    // `count` keys whose times are the running sums of `gaps` (so gaps[0] is the first key's time)
    // and whose values are copied from `keyValues`. The mode follows the value kind: float tracks
    // with three or more keys are CatmullRom, everything else Linear.
    Track(int32_t count, const int32_t* gaps, const T* keyValues);

    // Time of the last key; 0 without keys.
    int32_t length() const;
    // Value at `timeMs` (shot-local, not negative). Holds the last key once the loops are played.
    T evaluate(int32_t timeMs) const;
    // Frees the values, then the times; leaves an empty track.
    void destroy();

private:
    int32_t segmentAt(int32_t u) const;
    T interpolateLinear(int32_t i, int32_t u) const;
    T interpolateCatmullRom(int32_t i, int32_t u) const;
};

extern template struct Track<float>;
extern template struct Track<Vec3>;
extern template struct Track<Quat>;

}  // namespace velorin
