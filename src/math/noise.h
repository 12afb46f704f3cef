#pragma once

#include "math/vec.h"

#include <cstdint>

namespace velorin {

// Tileable gradient and cellular noise. The formulas are applied literally, negative inputs
// included: generated meshes and textures are pinned to their exact results.

// Output scale of the gradient noise (sqrt 2), set by the static initialisers.
extern float gGradientNoiseScale;
void initGradientNoiseScale();

// Gradient noise with period `period` in both axes, roughly in [-1, 1]; 0 on lattice points.
float gradientNoise(Vec2 p, float period);
// Octave sum in which each new octave enters at weight 1 and earlier ones are damped by `gain`.
float fractalNoise(Vec2 p, int32_t octaves, float frequency, float lacunarity, float gain);

struct CellSample {
    float f1 = 1e30f, f2 = 1e30f, f3 = 1e30f, f4 = 1e30f;
    uint32_t nearestCellHash = 0;
};

// Cellular noise over the 3 x 3 neighbouring cells; metric 2 is Chebyshev, 3 Manhattan, between
// blends the two.
CellSample cellNoise(Vec2 p, float period, float metric);
// A per-cell random level times the gap between the two nearest feature distances.
float cellValue(Vec2 p);

}  // namespace velorin
