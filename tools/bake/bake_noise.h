#pragma once
#include <cstdint>

namespace velorin {

// Noise that tiles: every function takes tile coordinates u, v in [0, 1) and an integer lattice
// frequency, and wraps its lattice at that frequency, so the result repeats exactly at the tile
// edges. Material maps are built only from these, which is what makes them seamless.
namespace bake {

// Gradient noise on a lattice of `freq` x `freq` cells over the tile, roughly in [-1, 1].
float tileNoise(float u, float v, int freq, uint32_t seed);
// Stretched variant with separate lattice frequencies across (fx) and down (fy) the tile.
float tileNoise2(float u, float v, int fx, int fy, uint32_t seed);
// Stretched fractal sum (both frequencies double per octave).
float tileFbm2(float u, float v, int fx, int fy, int octaves, float gain, uint32_t seed);

// Sum of `octaves` noise layers, frequency doubling and amplitude multiplied by `gain` each time.
// Normalised so the result stays roughly in [-1, 1].
float tileFbm(float u, float v, int freq, int octaves, float gain, uint32_t seed);

// Same, but with the layers folded (1 - |n|), giving sharp ridges for cracks and veins.
float tileRidged(float u, float v, int freq, int octaves, float gain, uint32_t seed);

// Cellular noise on a `cells` x `cells` grid of jittered feature points.
struct CellSample {
    float f1 = 0.0f;  // distance to the nearest point, in cell units
    float f2 = 0.0f;  // distance to the second nearest
    float dx = 0.0f;  // offset from the nearest point to the sample, in cell units
    float dy = 0.0f;
    uint32_t id = 0;  // hash of the nearest point's (wrapped) cell, stable per feature
};
CellSample tileCells(float u, float v, int cells, float jitter, uint32_t seed);

}  // namespace bake

}  // namespace velorin
