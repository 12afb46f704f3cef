/*
 * Chains and inverts rigid poses with the quaternion functions.
 */
#include "math/transform.h"

namespace velorin {

Transform Transform::fromTranslation(float x, float y, float z) { return {{x, y, z}, {0, 0, 0, 1}}; }

Transform Transform::fromAxisAngle(float angle, float x, float y, float z) {
    return {{0, 0, 0}, velorin::fromAxisAngle(angle, x, y, z)};
}

void Transform::compose(const Transform& other) {
    // Must come before the rotation update: the other pose's offset is turned by the rotation held
    // before composing.
    position += rotateVector(rotation, other.position);
    rotation = multiply(rotation, other.rotation);
}

void Transform::rotate(float angle, float x, float y, float z) { compose(fromAxisAngle(angle, x, y, z)); }

Transform Transform::inverse() const {
    Quat c = conjugate(rotation);
    // Undoing p -> R p + t gives R^-1 p - R^-1 t, hence the negated, turned position. The
    // conjugate is the inverse only for a unit rotation.
    return {rotateVector(c, -position), c};
}

Mat4 Transform::toMatrix() const { return fromRotationTranslation(rotation, position); }

Transform composed(Transform a, const Transform& b) {
    a.compose(b);
    return a;
}

}  // namespace velorin
