/*
 * Gives small float vectors their componentwise arithmetic, products and lengths, plus a bounding
 * box grown point by point. Lengths are built on dot, and the Vec3 normalisations on length and
 * the scalar division. The operators take and return vectors by value, except the compound
 * assignments, which change their left operand.
 */
#pragma once

#include <cmath>

namespace velorin {

// Plain float vectors. Division by a scalar multiplies by its reciprocal, and normalisation is not
// guarded against zero vectors: both are part of the numeric contract of the generated content.

struct Vec2 {
    float x = 0.0f, y = 0.0f;
};

struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    void normalize();
};

// Here w starts at 0, unlike the identity quaternion's 1.
struct Vec4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};

// One-line operators kept as a table.
// clang-format off
// ---- Vec2
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2& operator+=(Vec2& a, Vec2 b) { a.x += b.x; a.y += b.y; return a; }
inline Vec2& operator-=(Vec2& a, Vec2 b) { a.x -= b.x; a.y -= b.y; return a; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
// One rounded reciprocal is shared by both components, so the last bit can differ from a true
// division.
inline Vec2 operator/(Vec2 a, float s) { float r = 1.0f / s; return {a.x * r, a.y * r}; }
// Componentwise: (1, 2) * (3, 4) is (3, 8), while dot gives 11.
inline Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
inline Vec2 operator/(Vec2 a, Vec2 b) { return {a.x / b.x, a.y / b.y}; }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float lengthSquared(Vec2 a) { return dot(a, a); }
inline float length(Vec2 a) { return std::sqrt(lengthSquared(a)); }
// Divides each component directly instead of going through operator/, so swapping one for the
// other can change the last bit.
inline Vec2 normalize(Vec2 a) { float l = length(a); return {a.x / l, a.y / l}; }
inline Vec2 xz(Vec3 v) { return {v.x, v.z}; }
// Exact comparison without tolerance: 0 equals -0, and a NaN component makes a vector unequal even
// to itself.
inline bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

// ---- Vec3
inline Vec3 splat(float s) { return {s, s, s}; }
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3& operator+=(Vec3& a, Vec3 b) { a.x += b.x; a.y += b.y; a.z += b.z; return a; }
inline Vec3& operator-=(Vec3& a, Vec3 b) { a.x -= b.x; a.y -= b.y; a.z -= b.z; return a; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3& operator*=(Vec3& a, float s) { a.x *= s; a.y *= s; a.z *= s; return a; }
inline Vec3& operator/=(Vec3& a, float s) { float r = 1.0f / s; a.x *= r; a.y *= r; a.z *= r; return a; }
inline Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline Vec3 negate(Vec3 a) { return -a; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float lengthSquared(Vec3 a) { return dot(a, a); }
inline float length(Vec3 a) { return std::sqrt(lengthSquared(a)); }
// Goes through the reciprocal in operator/=, so a zero vector yields NaN: 1 / 0 is infinity, and 0
// times infinity is NaN.
inline void Vec3::normalize() { *this /= length(*this); }
// Works on its by-value copy, leaving the caller's vector unchanged.
inline Vec3 normalized(Vec3 a) { a.normalize(); return a; }
// Right-handed order: (1, 0, 0) x (0, 1, 0) is (0, 0, 1), and swapping the arguments flips the
// sign.
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// t is not clamped, so values outside 0..1 extrapolate; at t = 1 rounding can leave the result
// slightly off b.
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline bool isZero(Vec3 a) { return a.x == 0.0f && a.y == 0.0f && a.z == 0.0f; }
// A comparison with NaN is false, so b's component is taken whenever either one is NaN; max
// behaves the same way.
inline Vec3 min(Vec3 a, Vec3 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z}; }
inline Vec3 max(Vec3 a, Vec3 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z}; }

// ---- Vec4
inline Vec4 operator+(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vec4 operator-(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Vec4 operator*(Vec4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline bool operator==(Vec4 a, Vec4 b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
inline float dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// clang-format on

// ---- Axis-aligned bounding box
struct Box {
    // Both corners start at the origin, so a default box already contains it; set both to a first
    // point to bound only the given points.
    Vec3 min;
    Vec3 max;
};

// Growing a box from (0, 0, 0)..(1, 1, 1) by (2, -1, 0) gives (0, -1, 0)..(2, 1, 1).
inline void extend(Box& box, Vec3 p) {
    box.min = min(box.min, p);
    box.max = max(box.max, p);
}

}  // namespace velorin
