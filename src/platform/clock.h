#pragma once

#include <cstdint>

namespace velorin {

// The millisecond counter the demo runs on: wraps after ~49 days (see Clock for how elapsed
// time stays right across the wrap).
int32_t currentTimeMs();

}  // namespace velorin
