#pragma once

#include "math/vec.h"

namespace velorin {

// Rotation quaternion (x, y, z vector part, w scalar part); identity is (0, 0, 0, 1).
struct Quat {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

// (x s, y s, z s, cos(angle / 2)) with s = sin(angle / 2); the axis is used as given.
Quat fromAxisAngle(float angle, float x, float y, float z);
// Hamilton product: applies b first, then a.
Quat multiply(Quat a, Quat b);
inline Quat operator*(Quat a, Quat b) { return multiply(a, b); }
inline Quat conjugate(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }
// The vector part of q (v, 0) conjugate(q).
Vec3 rotateVector(Quat q, Vec3 v);
inline float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline Quat operator+(Quat a, Quat b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Quat operator-(Quat a) { return {-a.x, -a.y, -a.z, -a.w}; }
inline Quat negate(Quat a) { return -a; }
inline Quat operator*(Quat a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline Quat operator*(float s, Quat a) { return a * s; }
inline Quat operator/(Quat a, float s) { return a * (1.0f / s); }
inline bool operator==(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
// Shorter-arc spherical interpolation; nearly parallel inputs blend linearly without renormalising.
Quat slerp(Quat a, Quat b, float t);

}  // namespace velorin
