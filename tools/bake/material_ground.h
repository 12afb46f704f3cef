#pragma once
#include <cstdint>

#include "material_math.h"

namespace velorin {

namespace bake {

// Bare soil with clods and pebbles, shared by the dirt and the grass materials.
struct GroundSample {
    float height = 0.0f;
    Rgb colour = {0.0f, 0.0f, 0.0f};
    float rough = 1.0f;
};
GroundSample groundAt(float u, float v, uint32_t seed, float pebbleShare);

// One layer of grass tufts: blades radiating from scattered centres. `height` is 0 where the
// layer has no blade; `tone` picks the blade's colour (0 lush .. 1 dry).
struct TuftSample {
    float height = 0.0f;
    float tone = 0.0f;
    float shade = 1.0f;
};
TuftSample tuftAt(float u, float v, int cells, float presence, float radius, uint32_t seed);

}  // namespace bake

}  // namespace velorin
