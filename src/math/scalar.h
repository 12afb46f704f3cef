#pragma once

#include <cmath>
#include <cstdint>

namespace velorin {

// Scalar helpers used everywhere. All arithmetic is single precision in the written order, because
// the generated geometry and textures are pinned bit for bit.

inline float clamp01(float x) {
    if (x <= 0.0f) return 0.0f;
    if (x >= 1.0f) return 1.0f;
    return x;  // NaN passes through
}

// Ramps from 0 at a to 1 at b; a > b gives a falling edge; a == b is a step just above a.
inline float linstep(float a, float b, float x) {
    if (a == b) return x > a ? 1.0f : 0.0f;
    return clamp01((x - a) / (b - a));
}

inline float smoothstep(float a, float b, float x) {
    float t = linstep(a, b, x);
    return t * t * (3.0f - 2.0f * t);
}

inline float smootherstep(float a, float b, float x) {
    float t = linstep(a, b, x);
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

inline int32_t floorToInt(float x) { return static_cast<int32_t>(std::floor(x)); }

// Rounds toward zero by clearing the fraction bits: |x| < 1 gives +0, |x| >= 2^23 (and inf/NaN)
// are returned as they are.
float truncate(float x);

inline int32_t positiveMod(int32_t a, int32_t b) {
    if (a >= 0) return a % b;
    return ((a + 1) % b) + b - 1;
}

inline float minf(float a, float b) { return a < b ? a : b; }
inline float maxf(float a, float b) { return a > b ? a : b; }
inline int32_t mini(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t maxi(int32_t a, int32_t b) { return a > b ? a : b; }
inline float absf(float x) { return std::fabs(x); }
inline void swapInts(int32_t& a, int32_t& b) {
    int32_t t = a;
    a = b;
    b = t;
}

// The helpers whose names collide with the C library's.
namespace scalar {
// Trigonometry in double precision, rounded once to float. The C libraries' float variants differ
// in the last bit from one system to the next (glibc's are not correctly rounded, others are), while
// the double results rounded to float agree, so the geometry comes out the same on every system.
inline float sinf(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
inline float cosf(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
inline float tanf(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
inline float atan2f(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

// Remainder of x / y with the sign of x. Inside one period the remainder is x itself, exactly, so
// the common case skips the library call (the noise evaluates this per vertex).
inline float fmodf(float x, float y) {
    if (std::fabs(x) < std::fabs(y)) return x;
    return std::fmod(x, y);
}
// 2^(y log2 x); a base of 0 gives 0 for every exponent, and so does a negative base (which the
// generators can reach by rounding when a base should be a tiny positive number).
float powf(float x, float y);
// atan2(sqrt(1 - x^2), x).
float acosf(float x);
}  // namespace scalar

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;  // exactly half: halving a float only lowers its exponent

}  // namespace velorin
