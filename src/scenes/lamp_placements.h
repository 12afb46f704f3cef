#pragma once

// Where the lit park lamps of the bridge and the skate park stand: position and heading.

#include <cstdint>

namespace velorin {

struct LampPlacement {
    float x;
    float y;
    float z;
    float heading;  // radians about +Y
};

constexpr int32_t kBridgeLightCount = 6;
constexpr int32_t kSkateParkLightCount = 9;

extern const LampPlacement kBridgeLamps[kBridgeLightCount];
extern const LampPlacement kSkateParkLamps[kSkateParkLightCount];

}  // namespace velorin
