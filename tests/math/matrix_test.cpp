/*
 * Fixes the conventions that the matrix, quaternion and transform code must share: column-major
 * storage, column vectors with the right-hand factor applied first, and counter-clockwise
 * rotation. Many cases build the same result by two routes, such as a quaternion and its matrix,
 * or a composed transform and a matrix product, and compare them. Exact comparison is used where
 * no rounding is expected, and a tolerance elsewhere.
 */
#include "math/mat4.h"
#include "math/quat.h"
#include "math/scalar.h"
#include "math/transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velorin {

namespace {
void expectNear(Vec3 a, Vec3 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
void expectNear(const Mat4& a, const Mat4& b, float eps = 1e-5f) {
    // A failing index i reads as column i / 4, row i % 4.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], eps) << "element " << i;
}
}  // namespace

TEST(Mat4, StorageIsColumnMajorWithTranslationInTheFourthColumn) {
    Mat4 t = translation(1, 2, 3);
    EXPECT_EQ(t.m[12], 1);
    EXPECT_EQ(t.m[13], 2);
    EXPECT_EQ(t.m[14], 3);
    // T * S scales first, then translates.
    Vec3 p = transformPoint(t * scaling(2, 2, 2), {1, 1, 1});
    expectNear(p, {3, 4, 5});
}

TEST(Mat4, ScreenProjectionPutsYZeroAtTheTop) {
    Mat4 s = screenProjection();
    Vec4 a = s * Vec4{0, 0, 0, 1};
    Vec4 b = s * Vec4{1, 1, 0, 1};
    EXPECT_EQ(a, (Vec4{-1, 1, 0, 1}));
    EXPECT_EQ(b, (Vec4{1, -1, 0, 1}));
    // Depth changes sign on the way through, so 0.5 comes out as -0.5.
    EXPECT_EQ((s * Vec4{0, 0, 0.5f, 1}).z, -0.5f);
}

TEST(Mat4, AxisRotationIsCounterClockwise) {
    // The axis has length 5, yet the result is a pure rotation, so the axis need not be passed in
    // normalised.
    expectNear(transformPoint(axisRotation(kPi / 2, {0, 0, 5}), {1, 0, 0}), {0, 1, 0});
    expectNear(transformPoint(rotationY(kPi / 2), {1, 0, 0}), {0, 0, -1});
    Mat4 m = identity();
    rotateMatrix(m, kPi / 2, {0, 1, 0});
    expectNear(m, rotationY(kPi / 2));
}

TEST(Mat4, QuaternionMatrixAgreesWithRotateVector) {
    EXPECT_TRUE(isIdentity(fromRotationTranslation({0, 0, 0, 1}, {0, 0, 0})));
    expectNear(fromRotationTranslation({0, 0, 0, 1}, {4, 5, 6}), translation(4, 5, 6), 0.0f);
    // The axis (0, 0.6, 0.8) is already unit length, since 0.36 + 0.64 = 1.
    Quat q = fromAxisAngle(0.7f, 0.0f, 0.6f, 0.8f);
    Vec3 v = {0.3f, -1.2f, 2.0f};
    expectNear(transformPoint(fromRotationTranslation(q, {}), v), rotateVector(q, v));
}

TEST(Mat4, InvertTransposeAndMultiply) {
    // Unequal scale factors make the upper 3x3 part non-orthogonal, so an inverse that merely
    // transposed the rotation would fail here.
    Mat4 m = translation(1, -2, 3) * axisRotation(0.4f, {1, 2, 3}) * scaling(2, 3, 4);
    Mat4 inv = inverted(m);
    expectNear(m * inv, identity());
    Mat4 t = transpose(m);
    EXPECT_EQ(t.m[1], m.m[4]);
    EXPECT_EQ(t.m[12], m.m[3]);
    expectNear(transpose(t), m, 0.0f);
}

TEST(Mat4, InfiniteFrustumMapsNearPlaneToMinusOne) {
    Mat4 p = perspective(1.0f, 1.5f, 0.1f, 0.0f, 0.0f);
    // The view looks down -z, so the near plane at distance 0.1 is z = -0.1. There is no far
    // plane: depth tends to 1 as the distance grows.
    Vec4 nearPoint = p * Vec4{0, 0, -0.1f, 1};
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-6f);
    Vec4 farPoint = p * Vec4{0, 0, -1e6f, 1};
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-5f);
    // These two elements make clip w equal to -z, the distance in front of the eye, which the
    // perspective divide relies on.
    EXPECT_EQ(p.m[11], -1.0f);
    EXPECT_EQ(p.m[15], 0.0f);
    // A shifted frustum moves the centre column, not the scale.
    Mat4 shifted = perspective(1.0f, 1.5f, 0.1f, 0.01f, 0.0f);
    EXPECT_EQ(shifted.m[0], p.m[0]);
    EXPECT_GT(shifted.m[8], 0.0f);
}

TEST(Mat4, TranslateLocalMatchesMultiplication) {
    Mat4 m = translation(1, 2, 3) * rotationY(0.3f);
    // translateLocal takes no offset; it applies this fixed one. Multiplying on the right moves
    // along the matrix's own rotated axes, not the world's.
    Mat4 expected = m * translation(0.09f, 5.9f, 0.0f);
    translateLocal(m);
    expectNear(m, expected, 1e-6f);
}

TEST(Quat, MultiplyAndSlerp) {
    Quat q = fromAxisAngle(kPi / 2, 0, 1, 0);
    Quat qq = multiply(q, q);
    Quat half = fromAxisAngle(kPi, 0, 1, 0);
    EXPECT_NEAR(qq.x, half.x, 1e-6f);
    EXPECT_NEAR(qq.y, half.y, 1e-6f);
    EXPECT_NEAR(qq.z, half.z, 1e-6f);
    EXPECT_NEAR(qq.w, half.w, 1e-6f);

    Quat a = fromAxisAngle(0.3f, 1, 0, 0);
    EXPECT_EQ(slerp(a, -a, 0.5f), a);  // negated b equals a: linear branch
    // At or beyond the ends the key itself comes back bit for bit, so a parameter below 0 does not
    // extrapolate.
    EXPECT_EQ(slerp(a, q, 0.0f), a);
    EXPECT_EQ(slerp(a, q, -1.0f), a);
    EXPECT_EQ(slerp(a, q, 1.0f), q);
    // Halfway between two rotations about one axis is the mean angle.
    Quat mid = slerp(fromAxisAngle(0.2f, 0, 0, 1), fromAxisAngle(1.0f, 0, 0, 1), 0.5f);
    Quat expected = fromAxisAngle(0.6f, 0, 0, 1);
    EXPECT_NEAR(mid.z, expected.z, 1e-6f);
    EXPECT_NEAR(mid.w, expected.w, 1e-6f);
    // Nearly parallel keys blend linearly and are not renormalised.
    Quat n0 = fromAxisAngle(0.0f, 0, 1, 0), n1 = fromAxisAngle(0.05f, 0, 1, 0);
    Quat lin = slerp(n0, n1, 0.5f);
    // n0 has y = 0, so a plain blend gives exactly half of n1.y. The blend lies on the chord
    // between two unit quaternions, hence a length just under 1.
    EXPECT_EQ(lin.y, 0.5f * n1.y);
    EXPECT_LT(std::sqrt(dot(lin, lin)), 1.0f);
}

TEST(Transform, ComposeAppliesOtherFirst) {
    Transform a = Transform::fromTranslation(1, 0, 0);
    a.rotate(kPi / 2, 0, 1, 0);
    Transform b = Transform::fromTranslation(0, 0, -2);
    Transform c = composed(a, b);
    // b moves to (0,0,-2); a's rotation turns it to (-2,0,0); a's translation adds (1,0,0).
    expectNear(c.position, {-1, 0, 0});
    expectNear(transformPoint(c.toMatrix(), {0, 0, 0}), transformPoint(a.toMatrix() * b.toMatrix(), {0, 0, 0}));
    Transform inv = c.inverse();
    expectNear(composed(c, inv).position, {0, 0, 0});
    // An all-zero quaternion still yields the identity matrix, so a zero-filled rotation behaves
    // as no rotation.
    EXPECT_TRUE(isIdentity(Transform{{0, 0, 0}, {0, 0, 0, 0}}.toMatrix()));
}

}  // namespace velorin
