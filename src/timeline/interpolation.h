#pragma once

#include <cstdint>

namespace velorin {

// How a keyframed value moves between two keys. Camera tracks use the first three; parameter
// curves add `Step`, which holds each row's value until the next row's time.
enum class InterpolationMode : int32_t {
    Linear = 0,
    Smooth = 1,
    CatmullRom = 2,
    Step = 3,
};

}  // namespace velorin
