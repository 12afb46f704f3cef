/*
 * Builds, multiplies, applies and interpolates rotation quaternions in single precision.
 */
#include "math/quat.h"

#include "math/scalar.h"

#include <cmath>

namespace velorin {

Quat fromAxisAngle(float angle, float x, float y, float z) {
    float s = scalar::sinf(angle * 0.5f);
    return {x * s, y * s, z * s, scalar::cosf(angle * 0.5f)};
}

Quat multiply(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 rotateVector(Quat q, Vec3 v) {
    // v travels as a quaternion with w = 0. The conjugate undoes q only at unit length; otherwise
    // the result is also scaled by q's squared length.
    Quat r = multiply(multiply(q, Quat{v.x, v.y, v.z, 0.0f}), conjugate(q));
    return {r.x, r.y, r.z};
}

Quat slerp(Quat a, Quat b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    float d = dot(a, b);
    // b and -b are the same rotation; d keeps its old sign, hence the fabs below.
    if (d < 0.0f) b = -b;
    float c = std::fabs(d);
    // Keeps the divisor sqrt(1 - c * c) below away from zero.
    if (c >= 0.999f) return a * (1.0f - t) + b * t;
    float theta = scalar::acosf(c);
    float inv = 1.0f / std::sqrt(1.0f - c * c);
    return (a * scalar::sinf((1.0f - t) * theta) + b * scalar::sinf(t * theta)) * inv;
}

}  // namespace velorin
