#pragma once
#include <cmath>

// Small shaping helpers used by the material generators.
namespace bake {

inline float sat(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
inline float mixf(float a, float b, float t) { return a + (b - a) * t; }
inline float smooth(float e0, float e1, float x) {
  float t = sat((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}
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
inline int wrapCell(int i, int n) {
  int r = i % n;
  return r < 0 ? r + n : r;
}

struct Rgb {
  float r, g, b;
};
inline Rgb mixRgb(Rgb a, Rgb b, float t) { return {mixf(a.r, b.r, t), mixf(a.g, b.g, t), mixf(a.b, b.b, t)}; }
inline Rgb scaleRgb(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }

// Stores one evaluated texel in the generator output order (height, albedo, roughness).
inline void storeTexel(float out[5], float height, Rgb albedo, float rough) {
  out[0] = sat(height);
  out[1] = albedo.r;
  out[2] = albedo.g;
  out[3] = albedo.b;
  out[4] = sat(rough);
}

}  // namespace bake
