/*
 * Fixed lamp positions and headings, kept as plain data for the scenes that turn them into lights.
 */
#include "scenes/lamp_placements.h"

namespace velorin {

// The index is also the light's index in BridgeScene. Headings are quarter turns: -1.570796 is -90
// degrees, 3.141593 is 180.
const LampPlacement kBridgeLamps[kBridgeLightCount] = {
    {-0.5f, 0.5f, 23.5f, 0.0f},        {-14.7f, 0.5f, -25.5f, -1.570796f}, {1.5f, 0.5f, -24.5f, 0.0f},
    {-30.5f, 0.5f, -52.5f, 3.141593f}, {-29.5f, 0.5f, -64.0f, 3.141593f},  {-28.5f, 0.5f, -76.5f, 3.141593f},
};

// Lights 7 and 8 stand far off and light the distance only.
const LampPlacement kSkateParkLamps[kSkateParkLightCount] = {
    {-4.0f, 4.0f, 24.0f, 3.141593f},  {-7.2f, 0.5f, 4.0f, 3.141593f},   {-7.2f, 0.5f, -6.0f, 3.141593f},
    {5.0f, 0.5f, -15.0f, 1.570796f},  {15.0f, 0.5f, -15.0f, 1.570796f}, {25.0f, 0.5f, -15.0f, 1.570796f},
    {35.0f, 0.5f, -15.0f, 1.570796f}, {50.0f, 15.0f, 19.0f, 1.570796f}, {100.0f, 0.5f, 100.0f, 1.570796f},
};

}  // namespace velorin
