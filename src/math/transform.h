#pragma once

#include "math/mat4.h"
#include "math/quat.h"
#include "math/vec.h"

namespace velorin {

// A rigid pose: rotation, then translation. The camera, lights, scene nodes and mesh pieces use it.
struct Transform {
    Vec3 position;
    Quat rotation;

    static Transform fromTranslation(float x, float y, float z);
    static Transform fromAxisAngle(float angle, float x, float y, float z);

    // Applies `other` first, then this transform.
    void compose(const Transform& other);
    void rotate(float angle, float x, float y, float z);
    Transform inverse() const;
    // Does not normalise the rotation, so an all-zero rotation behaves as the identity.
    Mat4 toMatrix() const;
};

Transform composed(Transform a, const Transform& b);

}  // namespace velorin
