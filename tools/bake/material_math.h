#pragma once
#include <cmath>

#include "math/scalar.h"

namespace velorin {

// Small shaping helpers used by the material generators, on top of the math library's clamp01,
// lerp and smoothstep.
namespace bake {

inline float fractf(float x) { return x - std::floor(x); }
// Distance from x to the nearest multiple of `step`, for grids of joints.
inline float gridDistance(float x, float step) {
    float t = x / step;
    return std::fabs(t - std::round(t)) * step;
}
// Signed shortest difference between two tile coordinates, across the wrap.
inline float wrapDelta(float a, float b) {
    float d = a - b;
    return d - std::round(d);
}

// Cell index wrapped into [0, n), for lattices that repeat across the tile.
inline int wrapCell(int i, int n) { return positiveMod(i, n); }

struct Rgb {
    float r, g, b;
};
inline Rgb mixRgb(Rgb a, Rgb b, float t) { return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t)}; }
inline Rgb scaleRgb(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }

// Stores one evaluated texel in the generator output order (height, albedo, roughness).
inline void storeTexel(float out[5], float height, Rgb albedo, float rough) {
    out[0] = clamp01(height);
    out[1] = albedo.r;
    out[2] = albedo.g;
    out[3] = albedo.b;
    out[4] = clamp01(rough);
}

}  // namespace bake

}  // namespace velorin
