#pragma once

#include "math/mat4.h"
#include "math/quat.h"
#include "math/vec.h"

namespace velorin {

// Where the viewer stands for one view of a frame. Passed by value.
struct Camera {
    Vec3 position;
    Quat rotation;               // looks along local -Z, +Y up
    float fieldOfView = 0.0f;    // vertical, radians
    float focusDistance = 0.0f;  // plane in focus; also where the two stereo views converge
    float dofScale = 0.0f;       // largest blur radius as a fraction of the image height
    float eyeOffset = 0.0f;      // along local X: 0 mono, -0.06 / +0.06 for the stereo passes
};

struct CameraMatrices {
    Mat4 view;            // world to eye
    Mat4 projection;      // eye to clip, far plane at infinity
    Mat4 viewProjection;  // projection * view
    float nearPlane = 0.0f;
};

// View and projection for `aspect` = width / height and near plane `nearPlane`. A stereo eye is
// moved sideways in the view and its frustum is shifted back so both eyes meet at the focus plane.
CameraMatrices cameraMatrices(const Camera& camera, float aspect, float nearPlane);

}  // namespace velorin
