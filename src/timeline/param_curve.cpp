/*
 * Samples keyframe rows at a given time. The fixed-size wrappers all go through evaluate(), which
 * limits the component count, handles empty curves and then picks the spline or the two-row path.
 * No state is kept between calls, so times may be asked for in any order.
 */
#include "timeline/param_curve.h"

#include "math/catmull_rom.h"
#include "math/scalar.h"

namespace velorin {

void ParamCurve::evaluate(float x, int32_t n, float* out) const {
    // The stride counts the time column, so stride 4 leaves three components. Outputs past the cap
    // are not written.
    if (n > stride - 1) n = stride - 1;
    if (n <= 0) return;
    if (rowCount() == 0) {
        for (int32_t k = 0; k < n; ++k) out[k] = 0.0f;
        return;
    }
    if (mode == InterpolationMode::CatmullRom)
        evaluateCatmullRom(x, n, out);
    else
        evaluateKeyed(x, n, out);
}

void ParamCurve::evaluateKeyed(float x, int32_t n, float* out) const {
    const int32_t rows = rowCount();
    // The last row whose time is not after x; row 0 also stands for every time before it.
    int32_t c = 0;
    while (c + 1 < rows && row(c + 1)[0] <= x) ++c;
    // With rows at 0, 100, 100 and 200, x = 100 stops at the second row of time 100, which makes
    // the jump.
    const float* a = row(c);
    if (c == rows - 1) {
        for (int32_t k = 0; k < n; ++k) out[k] = a[1 + k];
        return;
    }
    const float* b = row(c + 1);
    // Step matches neither test below, so f stays 0 and row a holds.
    float f = 0.0f;
    if (mode == InterpolationMode::Linear) f = linstep(a[0], b[0], x);
    if (mode == InterpolationMode::Smooth) f = smoothstep(a[0], b[0], x);
    for (int32_t k = 0; k < n; ++k) out[k] = a[1 + k] + (b[1 + k] - a[1 + k]) * f;
}

void ParamCurve::evaluateCatmullRom(float x, int32_t n, float* out) const {
    evaluateCatmullRomRows(
        rowCount(), x, n, [this](int32_t i) { return row(i)[0]; },
        [this](int32_t i, int32_t k) { return row(i)[1 + k]; }, out);
}

float ParamCurve::evaluate1(float x) const {
    // The zero matters: a default curve has stride 1, so evaluate() returns without writing.
    float v[1] = {0.0f};
    evaluate(x, 1, v);
    return v[0];
}

Vec2 ParamCurve::evaluate2(float x) const {
    float v[2] = {0.0f, 0.0f};
    evaluate(x, 2, v);
    return Vec2{v[0], v[1]};
}

Vec3 ParamCurve::evaluate3(float x) const {
    float v[3] = {0.0f, 0.0f, 0.0f};
    evaluate(x, 3, v);
    return Vec3{v[0], v[1], v[2]};
}

Vec4 ParamCurve::evaluate4(float x) const {
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    evaluate(x, 4, v);
    return Vec4{v[0], v[1], v[2], v[3]};
}

Vec3 ParamCurve::evaluateScaledColor(float x) const {
    // On a curve with only three components, w keeps its initial 0 and the result is black.
    const Vec4 c = evaluate4(x);
    return Vec3{c.x * c.w, c.y * c.w, c.z * c.w};
}

}  // namespace velorin
