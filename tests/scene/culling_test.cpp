#include <gtest/gtest.h>

#include "math/mat4.h"
#include "math/quat.h"
#include "scene/scene_renderer.h"
#include "timeline/camera.h"

namespace velorin {

namespace {

struct BoxCase {
    const char* label;
    Vec3 min;
    Vec3 max;
    bool visible;
};

// With the identity matrix the clip planes are x = -1, x = 1, y = -1, y = 1 and z = -1 (near);
// a far plane would be z = 1.
TEST(BoxVisibility, PlanesOfTheIdentity) {
    const BoxCase cases[] = {
        {"inside", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"touchesLeft", {-3.0f, 0.0f, 0.0f}, {-1.0f, 0.5f, 0.5f}, true},
        {"justLeft", {-3.0f, 0.0f, 0.0f}, {-1.0001f, 0.5f, 0.5f}, false},
        {"touchesRight", {1.0f, 0.0f, 0.0f}, {2.0f, 0.5f, 0.5f}, true},
        {"justRight", {1.0001f, 0.0f, 0.0f}, {2.0f, 0.5f, 0.5f}, false},
        {"touchesBottom", {0.0f, -2.0f, 0.0f}, {0.5f, -1.0f, 0.5f}, true},
        {"above", {0.0f, 1.5f, 0.0f}, {0.5f, 2.0f, 0.5f}, false},
        {"touchesNear", {0.0f, 0.0f, -2.0f}, {0.5f, 0.5f, -1.0f}, true},
        {"beforeNear", {0.0f, 0.0f, -2.0f}, {0.5f, 0.5f, -1.0001f}, false},
        {"farBeyondOne", {0.0f, 0.0f, 1.0e6f}, {0.5f, 0.5f, 2.0e6f}, true},
        {"straddlesEveryPlane", {-5.0f, -5.0f, -5.0f}, {5.0f, 5.0f, 5.0f}, true},
    };
    for (const BoxCase& c : cases) EXPECT_EQ(isBoxVisible(c.min, c.max, identity()), c.visible) << c.label;
}

class CameraCulling : public ::testing::Test {
protected:
    CameraMatrices matrices;

    void SetUp() override {
        Camera camera;
        camera.position = Vec3{0.0f, 1.0f, 0.0f};
        camera.rotation = Quat{};  // looking along -Z
        camera.fieldOfView = 1.0f;
        matrices = cameraMatrices(camera, 16.0f / 9.0f, 0.1f);
    }

    bool visible(Vec3 min, Vec3 max, const Mat4& ws_from_os) const {
        return isBoxVisible(min, max, matrices.viewProjection * ws_from_os);
    }
};

TEST_F(CameraCulling, BehindTheCameraIsRejectedAndAnyDistanceAheadIsKept) {
    const Vec3 lo{-1.0f, 0.0f, -1.0f}, hi{1.0f, 2.0f, 1.0f};
    EXPECT_FALSE(visible(lo, hi, translation(0.0f, 0.0f, 10.0f)));  // behind the eye
    EXPECT_FALSE(visible(lo, hi, translation(0.0f, 0.0f, 1.5f)));   // just behind, still whole
    EXPECT_TRUE(visible(lo, hi, translation(0.0f, 0.0f, 0.5f)));    // around the eye
    EXPECT_TRUE(visible(lo, hi, translation(0.0f, 0.0f, -20.0f)));
    EXPECT_TRUE(visible(lo, hi, translation(0.0f, 0.0f, -1.0e6f)));    // no far plane
    EXPECT_FALSE(visible(lo, hi, translation(1.0e4f, 0.0f, -20.0f)));  // far off to the side
}

TEST_F(CameraCulling, BoxBetweenEyeAndNearPlaneIsRejected) {
    // The whole box lies at view depths 0.01 .. 0.05, in front of the eye but before the near plane.
    EXPECT_FALSE(visible(Vec3{-0.01f, 0.99f, -0.05f}, Vec3{0.01f, 1.01f, -0.01f}, identity()));
    EXPECT_TRUE(visible(Vec3{-0.01f, 0.99f, -0.2f}, Vec3{0.01f, 1.01f, -0.01f}, identity()));
}

TEST_F(CameraCulling, ObjectSpaceBoxFollowsRotationAndScale) {
    // A thin slab along +X, 100 m long, at 50 m to the side: outside unless it is turned to reach
    // into the view.
    const Vec3 lo{0.0f, 0.0f, 0.0f}, hi{100.0f, 0.1f, 0.1f};
    const Mat4 placed = translation(60.0f, 1.0f, -40.0f);
    EXPECT_FALSE(visible(lo, hi, placed));
    EXPECT_TRUE(visible(lo, hi, placed * rotationY(3.14159265f)));  // now reaches back to x = -40
    // Squashed to a hundredth along X it no longer reaches past x = 59, so it stays outside.
    EXPECT_FALSE(visible(lo, hi, placed * rotationY(3.14159265f) * scaling(0.01f, 1.0f, 1.0f)));
}

}  // namespace

}  // namespace velorin
