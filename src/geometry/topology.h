#pragma once

#include <cstdint>

#include "geometry/mesh_builder.h"

namespace velorin {

// Key of the undirected edge between vertices a and b, as the subdivision's edge table stores it.
// Distinct for vertex indices below 65536.
constexpr int32_t edgeKey(int32_t a, int32_t b) { return a > b ? (a << 16) | b : (b << 16) | a; }

}  // namespace velorin
