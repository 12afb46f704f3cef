#include "timeline/camera.h"

#include "math/transform.h"

namespace velorin {

CameraMatrices cameraMatrices(const Camera& camera, float aspect, float nearPlane) {
    CameraMatrices out;
    out.view = Transform{camera.position, camera.rotation}.inverse().toMatrix();
    out.view.m[12] -= camera.eyeOffset;
    // Shifting the frustum by the eye's offset scaled down to the near plane makes the two eyes'
    // frusta coincide at the focus distance, so objects there have no parallax.
    const float shift = camera.focusDistance > 0.0f ? -camera.eyeOffset * nearPlane / camera.focusDistance : 0.0f;
    out.projection = perspective(camera.fieldOfView, aspect, nearPlane, shift, 0.0f);
    out.viewProjection = multiply(out.projection, out.view);
    out.nearPlane = nearPlane;
    return out;
}

}  // namespace velorin
