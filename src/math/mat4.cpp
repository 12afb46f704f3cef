/*
 * Builds affine and projection matrices, combines and inverts them, and applies them to vectors.
 * The literals read one column per group of four numbers. Rotation and perspective helpers reduce
 * to axisRotation and frustumInfinite, while points and directions share the Vec4 product and
 * differ only in w. No state is kept between calls; invert, rotateMatrix and translateLocal
 * overwrite their argument.
 */
#include "math/mat4.h"

#include <cmath>

#include "math/scalar.h"

namespace velorin {

Mat4 identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

// Compares exactly, without a tolerance, so a product that rounds to 0.9999999 on the diagonal is
// not an identity.
bool isIdentity(const Mat4& m) {
    const Mat4 id = identity();
    for (int i = 0; i < 16; ++i)
        if (m.m[i] != id.m[i]) return false;
    return true;
}

Mat4 translation(float x, float y, float z) {
    Mat4 r = identity();
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 scaling(float x, float y, float z) { return {{x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1}}; }

// Rodrigues' formula, with the angle in radians. A quarter turn about +Y has c = 0, s = 1, t = 1,
// which makes the first column (0, 0, -1): +X turns to -Z.
Mat4 axisRotation(float angle, Vec3 axis) {
    axis.normalize();
    const float c = scalar::cosf(angle), s = scalar::sinf(angle), t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    return {{t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0, t * x * y - s * z, t * y * y + c,
             t * y * z + s * x, 0, t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0, 0, 0, 0, 1}};
}

Mat4 rotationY(float angle) { return axisRotation(angle, {0, 1, 0}); }

// Expects a unit quaternion, since nothing here rescales it. The rotation applies first and p is
// added after. For example, q = (0, 1, 0, 0) gives the diagonal -1, 1, -1, a half turn about Y.
Mat4 fromRotationTranslation(Quat q, Vec3 p) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    return {{1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * z * w, 2 * x * z - 2 * y * w, 0, 2 * x * y - 2 * z * w,
             1 - 2 * x * x - 2 * z * z, 2 * y * z + 2 * x * w, 0, 2 * x * z + 2 * y * w, 2 * y * z - 2 * x * w,
             1 - 2 * x * x - 2 * y * y, 0, p.x, p.y, p.z, 1}};
}

Mat4 multiply(const Mat4& a, const Mat4& b) {
    // Collecting into a local lets callers assign the result back to a or b, as operator*= does.
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[4 * k + row] * b.m[4 * c + k];
            r.m[4 * c + row] = sum;
        }
    return r;
}

// Multiplying on the right makes the new rotation act before what m already does, so it turns
// about m's own origin and local axes.
void rotateMatrix(Mat4& m, float angle, Vec3 axis) { m = multiply(m, axisRotation(angle, axis)); }

Mat4 transpose(const Mat4& m) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[4 * row + c] = m.m[4 * c + row];
    return r;
}

void invert(Mat4& mat) {
    const float* m = mat.m;
    // The cofactors go to a separate array because m points into mat, and each of them still needs
    // the original elements.
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
              m[8] * m[2] * m[5];
    // Row 0 of the adjugate times column 0 of m gives the determinant, reusing cofactors already
    // computed. For scaling(2, 4, 5), inv[0] is 20 and det is 40, so element 0 becomes 0.5.
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    const float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) mat.m[i] = inv[i] * invDet;
}

Mat4 inverted(Mat4 m) {
    invert(m);
    return m;
}

Mat4 screenProjection() { return {{2, 0, 0, 0, 0, -2, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1}}; }

// Clip z is -z - 2n and clip w is -z, so depth at distance d is (d - 2n) / d. With n = 0.5 that
// gives -1 at d = 0.5, 0 at d = 1 and 0.99 at d = 100, approaching 1 without reaching it.
Mat4 frustumInfinite(float l, float r, float b, float t, float n) {
    return {{2 * n / (r - l), 0, 0, 0, 0, 2 * n / (t - b), 0, 0, (r + l) / (r - l), (t + b) / (t - b), -1, -1, 0, 0,
             -2 * n, 0}};
}

// fovY is the full vertical angle in radians and h the half height of the window on the near
// plane. The shifts are added after scaling by n, so they are distances on that plane and move the
// window off centre.
Mat4 perspective(float fovY, float aspect, float n, float shiftX, float shiftY) {
    const float h = scalar::tanf(fovY * 0.5f) * n;
    return frustumInfinite(shiftX - h * aspect, shiftX + h * aspect, shiftY - h, shiftY + h, n);
}

void translateLocal(Mat4& m) {
    // A translation on the right changes only the last column, so adding multiples of columns 0
    // and 1 replaces a full product.
    for (int r = 0; r < 4; ++r) m.m[12 + r] += 0.09f * m.m[r] + 5.9f * m.m[4 + r];
}

Vec4 operator*(const Mat4& m, Vec4 v) {
    return {m.m[0] * v.x + m.m[4] * v.y + m.m[8] * v.z + m.m[12] * v.w,
            m.m[1] * v.x + m.m[5] * v.y + m.m[9] * v.z + m.m[13] * v.w,
            m.m[2] * v.x + m.m[6] * v.y + m.m[10] * v.z + m.m[14] * v.w,
            m.m[3] * v.x + m.m[7] * v.y + m.m[11] * v.z + m.m[15] * v.w};
}

Vec3 transformPoint(const Mat4& m, Vec3 p) {
    Vec4 r = m * Vec4{p.x, p.y, p.z, 1.0f};
    return {r.x, r.y, r.z};
}

// With w = 0 the translation drops out, which suits directions and offsets. Lengths still scale
// with m, and normals do not stay perpendicular under non-uniform scaling.
Vec3 transformVector(const Mat4& m, Vec3 v) {
    Vec4 r = m * Vec4{v.x, v.y, v.z, 0.0f};
    return {r.x, r.y, r.z};
}

}  // namespace velorin
