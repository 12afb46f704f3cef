#pragma once

#include <cstdint>

#include "math/vec.h"
#include "timeline/interpolation.h"

namespace velorin {

// A compact keyframe curve over float milliseconds. Its rows lie back to back in constant storage,
// each `stride` floats: the key time, then stride - 1 components. Rows ascend in time; two rows at
// one time make a jump (the later row is current from that time on).
struct ParamCurve {
    const float* data = nullptr;
    int32_t floatCount = 0;
    int32_t stride = 1;
    InterpolationMode mode = InterpolationMode::Smooth;

    int32_t rowCount() const { return stride > 0 ? floatCount / stride : 0; }

    // Writes the first n components at time x into out (n is capped at stride - 1). Before the
    // first row and after the last one the nearest row holds. A curve without rows writes zeros.
    void evaluate(float x, int32_t n, float* out) const;

    float evaluate1(float x) const;
    Vec2 evaluate2(float x) const;
    Vec3 evaluate3(float x) const;
    Vec4 evaluate4(float x) const;
    // The first three components times the fourth: a colour and its intensity.
    Vec3 evaluateScaledColor(float x) const;

private:
    const float* row(int32_t i) const { return data + i * stride; }
    void evaluateKeyed(float x, int32_t n, float* out) const;
    void evaluateCatmullRom(float x, int32_t n, float* out) const;
};

}  // namespace velorin
