#pragma once

#include <cstdint>

// How a keyframed value moves between two keys. Camera tracks use the first three; parameter
// curves add `Step`, which holds each row's value until the next row's time.
enum class InterpolationMode : int32_t {
    Linear = 0,
    Smooth = 1,
    CatmullRom = 2,
    Step = 3,
};

// Weight of control point k (0..3) of a uniform Catmull-Rom segment at local parameter s. At s = 0
// the weights are (0, 1, 0, 0) and at s = 1 they are (0, 0, 1, 0), so the spline passes through
// the inner two control points exactly.
inline float catmullRomWeight(int k, float s) {
    static constexpr float kCoefficients[4][4] = {
        {-1.0f, 2.0f, -1.0f, 0.0f},
        {3.0f, -5.0f, 0.0f, 2.0f},
        {-3.0f, 4.0f, 1.0f, 0.0f},
        {1.0f, -1.0f, 0.0f, 0.0f},
    };
    const float* c = kCoefficients[k];
    return 0.5f * (c[0] * s * s * s + c[1] * s * s + c[2] * s + c[3]);
}
