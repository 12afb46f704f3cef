#pragma once

#include <cstdint>

namespace velorin {

// Uniform Catmull-Rom splines: weight k of the four control points of a segment at local parameter
// s is 0.5 (A s^3 + B s^2 + C s + D) with row k of the table below. At s = 0 the weights are
// (0, 1, 0, 0) and at s = 1 (0, 0, 1, 0): the spline passes through the inner two points.
//
// The parameter curves and the lathe profiles evaluate rows of keys through one routine,
// evaluateCatmullRomRows, so a profile and a curve over the same rows agree bit for bit. The camera
// tracks choose their own control keys (corners at repeated times) and weight them with
// catmullRomTermWeight. The two orders of evaluation round differently in the last bits, and each
// is pinned by what it produces: the rows' order by the lathed meshes, the terms' by the camera paths.

inline constexpr float kCatmullRomCoefficients[4][4] = {
    {-1.0f, 2.0f, -1.0f, 0.0f},
    {3.0f, -5.0f, 0.0f, 2.0f},
    {-3.0f, 4.0f, 1.0f, 0.0f},
    {1.0f, -1.0f, 0.0f, 0.0f},
};

// All four weights, with s^2 and s^3 formed once and each row summed left to right.
inline void catmullRomWeights(float s, float w[4]) {
    const float s2 = s * s;
    const float s3 = s2 * s;
    for (int k = 0; k < 4; ++k) {
        const float* c = kCatmullRomCoefficients[k];
        w[k] = 0.5f * (c[0] * s3 + c[1] * s2 + c[2] * s + c[3]);
    }
}

// Weight k, each term multiplied out from the left (c s s s + c s s + c s + c).
inline float catmullRomTermWeight(int k, float s) {
    const float* c = kCatmullRomCoefficients[k];
    return 0.5f * (c[0] * s * s * s + c[1] * s * s + c[2] * s + c[3]);
}

// The spline through `count` rows at parameter x, into out[0..n). parameterAt(i) is row i's
// parameter (ascending); valueAt(i, k) its component k. Between rows i - 1 and i the control rows
// are i - 2 .. i + 1, clamped to the table. Exactly on a row, past the last row, and before the
// first (where no segment exists) the row's own values hold. Needs count > 0.
template <typename ParameterAt, typename ValueAt>
void evaluateCatmullRomRows(int32_t count, float x, int32_t n, ParameterAt parameterAt, ValueAt valueAt, float* out) {
    int32_t i = 0;
    while (i < count && !(parameterAt(i) >= x)) ++i;
    if (i == count || i == 0 || parameterAt(i) == x) {
        const int32_t held = i == count ? count - 1 : i;
        for (int32_t k = 0; k < n; ++k) out[k] = valueAt(held, k);
        return;
    }
    const float t0 = parameterAt(i - 1);
    const float s = (x - t0) / (parameterAt(i) - t0);
    float w[4];
    catmullRomWeights(s, w);
    for (int32_t k = 0; k < n; ++k) out[k] = 0.0f;
    for (int32_t j = 0; j < 4; ++j) {
        int32_t e = i - 2 + j;
        e = e < 0 ? 0 : (e > count - 1 ? count - 1 : e);
        for (int32_t k = 0; k < n; ++k) out[k] += valueAt(e, k) * w[j];
    }
}

}  // namespace velorin
