#pragma once

#include "math/quat.h"
#include "math/vec.h"

namespace velorin {

// 4 x 4 float matrix, column-major: row r, column c is m[4c + r]. Vectors are columns multiplied on
// the right, so in A * B the matrix B applies first; the translation sits in m[12..14].
struct Mat4 {
    float m[16];
};

Mat4 identity();
bool isIdentity(const Mat4& m);
Mat4 translation(float x, float y, float z);
inline Mat4 translation(Vec3 p) { return translation(p.x, p.y, p.z); }
Mat4 scaling(float x, float y, float z);
// Counter-clockwise rotation about the (normalised) axis.
Mat4 axisRotation(float angle, Vec3 axis);
Mat4 rotationY(float angle);
Mat4 fromRotationTranslation(Quat q, Vec3 p);
Mat4 multiply(const Mat4& a, const Mat4& b);
inline Mat4 operator*(const Mat4& a, const Mat4& b) { return multiply(a, b); }
inline Mat4& operator*=(Mat4& a, const Mat4& b) {
    a = multiply(a, b);
    return a;
}
// m = m * axisRotation(angle, axis)
void rotateMatrix(Mat4& m, float angle, Vec3 axis);
Mat4 transpose(const Mat4& m);
// In place, by cofactors; a singular matrix is not guarded.
void invert(Mat4& m);
Mat4 inverted(Mat4 m);
// Maps x in [0, 1] to [-1, 1], y in [0, 1] to [1, -1] (y = 0 at the top) and z to -z.
Mat4 screenProjection();
// Perspective frustum with its far plane at infinity.
Mat4 frustumInfinite(float l, float r, float b, float t, float n);
Mat4 perspective(float fovY, float aspect, float n, float shiftX, float shiftY);
// m * translation(0.09, 5.9, 0): the lamp row's offset to the lamp head.
void translateLocal(Mat4& m);

Vec4 operator*(const Mat4& m, Vec4 v);
// m * (p, 1) without the perspective divide.
Vec3 transformPoint(const Mat4& m, Vec3 p);
// m * (v, 0).
Vec3 transformVector(const Mat4& m, Vec3 v);

}  // namespace velorin
