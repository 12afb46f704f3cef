#pragma once

#include <cstdint>

#include "math/quat.h"

namespace velorin {

// The camera orientations of all shots, packed as signed bytes (x, y, z, w) and turned into unit
// quaternions once at start-up. Orientation tracks take consecutive entries of `gRotationKeys`.
constexpr int kRotationKeyCount = 13;

extern const int8_t kPackedRotationKeys[kRotationKeyCount][4];
extern Quat gRotationKeys[kRotationKeyCount];

// Static initialiser: must run before the camera tracks are built.
void buildRotationKeys();

}  // namespace velorin
