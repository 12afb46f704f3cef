#pragma once

#include <cstdint>

#include "geometry/mesh_builder.h"

namespace velorin {

// Helpers behind the builder's primitives and shape operations, exposed for the generators and
// tests that need the same numbers.

// Radius `revolve` substitutes for an exact 0, so that faces on the axis keep a non-zero area.
constexpr float kRevolveMinRadius = 1.52587890625e-05f;  // 2^-16

// The lathe's profile spline at parameter s over `keyCount` keys spaced evenly on [0, 1]: a
// Catmull-Rom curve with the neighbour indices clamped at both ends.
void evaluateProfile(const ProfileKey* keys, int32_t keyCount, float s, float* height, float* radius);

}  // namespace velorin
