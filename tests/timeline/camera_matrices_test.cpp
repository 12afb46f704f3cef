#include <gtest/gtest.h>

#include <cmath>

#include "math/quat.h"
#include "math/scalar.h"
#include "timeline/camera.h"

namespace velorin {

namespace {

Camera cameraAt(Vec3 position, Quat rotation, float fovDegrees, float focus, float eyeOffset) {
    Camera c;
    c.position = position;
    c.rotation = rotation;
    c.fieldOfView = fovDegrees * kPi / 180.0f;
    c.focusDistance = focus;
    c.dofScale = 0.004f;
    c.eyeOffset = eyeOffset;
    return c;
}

// Normalised device coordinates of a world point.
Vec3 ndc(const CameraMatrices& m, Vec3 p) {
    const Vec4 clip = m.viewProjection * Vec4{p.x, p.y, p.z, 1.0f};
    return Vec3{clip.x / clip.w, clip.y / clip.w, clip.z / clip.w};
}

// World point at `distance` along the camera's view direction, offset sideways by `side`.
Vec3 ahead(const Camera& c, float distance, float side = 0.0f) {
    return c.position + rotateVector(c.rotation, Vec3{side, 0.0f, -distance});
}

const Quat kTurnedLeft = fromAxisAngle(kPi / 2, 0.0f, 1.0f, 0.0f);  // looks along -X
const Quat kTilted{-0.01560691f, 0.9676285f, -0.0702311f, -0.2419071f};

TEST(CameraMatrices, ViewMovesTheCameraToTheOrigin) {
    const Camera c = cameraAt({3.0f, 1.5f, -2.0f}, kTurnedLeft, 60.0f, 10.0f, 0.0f);
    const CameraMatrices m = cameraMatrices(c, 1.5f, 0.1f);
    const Vec3 eye = transformPoint(m.view, c.position);
    EXPECT_NEAR(eye.x, 0.0f, 1e-5f);
    EXPECT_NEAR(eye.y, 0.0f, 1e-5f);
    EXPECT_NEAR(eye.z, 0.0f, 1e-5f);
    // Turned left, the camera sees points on -X straight ahead.
    const Vec3 front = transformPoint(m.view, c.position + Vec3{-4.0f, 0.0f, 0.0f});
    EXPECT_NEAR(front.x, 0.0f, 1e-5f);
    EXPECT_NEAR(front.z, -4.0f, 1e-5f);
    EXPECT_EQ(m.nearPlane, 0.1f);
}

TEST(CameraMatrices, MonoFrustumIsSymmetric) {
    const float aspect = 16.0f / 9.0f;
    const Camera c = cameraAt({0, 0, 0}, {0, 0, 0, 1}, 36.0f, 12.9f, 0.0f);
    const CameraMatrices m = cameraMatrices(c, aspect, 0.1f);
    const float h = std::tan(c.fieldOfView / 2);
    EXPECT_NEAR(m.projection.m[0], 1.0f / (h * aspect), 1e-4f);
    EXPECT_NEAR(m.projection.m[5], 1.0f / h, 1e-4f);
    EXPECT_EQ(m.projection.m[8], 0.0f);
    EXPECT_EQ(m.projection.m[9], 0.0f);
    EXPECT_EQ(m.projection.m[11], -1.0f);
    EXPECT_NEAR(m.projection.m[14], -0.2f, 1e-7f);
    // The top edge of the field of view lands on the top of the image.
    const Vec3 top = ndc(m, Vec3{0.0f, 5.0f * h, -5.0f});
    EXPECT_NEAR(top.y, 1.0f, 1e-5f);
}

TEST(CameraMatrices, StereoEyeShiftsViewAndFrustum) {
    const float n = 0.1f, aspect = 1.5f;
    const Camera mono = cameraAt({1.347f, 1.13f, -11.401f}, kTilted, 28.0f, 7.0f, 0.0f);
    Camera left = mono;
    left.eyeOffset = -0.06f;
    const CameraMatrices mm = cameraMatrices(mono, aspect, n);
    const CameraMatrices lm = cameraMatrices(left, aspect, n);
    EXPECT_NEAR(lm.view.m[12] - mm.view.m[12], 0.06f, 1e-6f);
    for (int i = 0; i < 16; ++i) {
        if (i == 12) continue;
        EXPECT_EQ(lm.view.m[i], mm.view.m[i]) << i;
    }
    // Shift s = 0.06 n / 7: column 2, row 0 is (r + l) / (r - l) = s / (h aspect).
    const float h = std::tan(mono.fieldOfView / 2) * n;
    const float s = 0.06f * n / 7.0f;
    EXPECT_NEAR(lm.projection.m[8], s / (h * aspect), 1e-5f);
    EXPECT_NEAR(lm.projection.m[0], mm.projection.m[0], 1e-5f);
}

TEST(CameraMatrices, StereoEyesConvergeAtTheFocusDistance) {
    const struct { float focus, side; } cases[] = {{7.0f, 0.0f}, {7.0f, 1.0f}, {30.0f, -2.0f}, {1.5f, 0.3f}};
    for (const auto& c : cases) {
        Camera left = cameraAt({-4.832f, 1.121f, 18.643f}, kTilted, 28.0f, c.focus, -0.06f);
        Camera right = left;
        right.eyeOffset = 0.06f;
        const CameraMatrices lm = cameraMatrices(left, 1.5f, 0.1f);
        const CameraMatrices rm = cameraMatrices(right, 1.5f, 0.1f);
        // On the focus plane both eyes see a point at the same place...
        const Vec3 p = ahead(left, c.focus, c.side);
        EXPECT_NEAR(ndc(lm, p).x, ndc(rm, p).x, 1e-5f) << "focus " << c.focus;
        EXPECT_NEAR(ndc(lm, p).y, ndc(rm, p).y, 1e-5f) << "focus " << c.focus;
        // ...farther away the left eye sees it further left than the right eye does.
        const Vec3 far = ahead(left, c.focus * 4.0f, c.side);
        EXPECT_LT(ndc(lm, far).x, ndc(rm, far).x) << "focus " << c.focus;
    }
}

TEST(CameraMatrices, NoFrustumShiftWithoutFocus) {
    const Camera c = cameraAt({0, 0, 0}, {0, 0, 0, 1}, 60.0f, 0.0f, 0.06f);
    const CameraMatrices m = cameraMatrices(c, 1.0f, 0.1f);
    EXPECT_EQ(m.projection.m[8], 0.0f);
    EXPECT_TRUE(std::isfinite(m.projection.m[0]));
}

TEST(CameraMatrices, DepthRunsFromMinusOneAtNearToOneAtInfinity) {
    const Camera c = cameraAt({2.0f, 1.0f, -3.0f}, kTilted, 39.0f, 21.6f, 0.0f);
    const float n = 0.1f;
    const CameraMatrices m = cameraMatrices(c, 1.5f, n);
    const struct {
        float distance, depth, tolerance;
    } cases[] = {
        {n, -1.0f, 1e-4f},        // the near plane
        {2.0f * n, 0.0f, 1e-4f},  // z_ndc = 1 - 2n / d
        {10.0f * n, 0.8f, 1e-4f},
        {1e5f, 1.0f, 1e-5f},  // approaches 1 without reaching the far side
    };
    float previous = -2.0f;
    for (const auto& c2 : cases) {
        const float z = ndc(m, ahead(c, c2.distance)).z;
        EXPECT_NEAR(z, c2.depth, c2.tolerance) << "distance " << c2.distance;
        EXPECT_GT(z, previous);
        EXPECT_LE(z, 1.0f);
        previous = z;
    }
}

}  // namespace

}  // namespace velorin
