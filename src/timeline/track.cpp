#include "timeline/track.h"

#include "math/catmull_rom.h"
#include "math/scalar.h"
#include "platform/runtime.h"

namespace velorin {

namespace {

// Per-kind arithmetic, written out component by component so every kind rounds the same way:
// a + (b - a) * f for the straight kinds, the shorter-arc slerp for rotations.
float interpolateValue(float a, float b, float f) { return a + (b - a) * f; }

Vec3 interpolateValue(const Vec3& a, const Vec3& b, float f) {
    return Vec3{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

Quat interpolateValue(const Quat& a, const Quat& b, float f) { return slerp(a, b, f); }

void addScaled(float& sum, float v, float w) { sum += v * w; }

void addScaled(Vec3& sum, const Vec3& v, float w) {
    sum.x += v.x * w;
    sum.y += v.y * w;
    sum.z += v.z * w;
}

void addScaled(Quat& sum, const Quat& v, float w) {
    sum.x += v.x * w;
    sum.y += v.y * w;
    sum.z += v.z * w;
    sum.w += v.w * w;
}

// Explicit zeros: a default-constructed Quat need not be all-zero.
template <typename T>
T zeroValue();
template <>
float zeroValue<float>() {
    return 0.0f;
}
template <>
Vec3 zeroValue<Vec3>() {
    return Vec3{0.0f, 0.0f, 0.0f};
}
template <>
Quat zeroValue<Quat>() {
    return Quat{0.0f, 0.0f, 0.0f, 0.0f};
}

template <typename T>
InterpolationMode modeForKind(int32_t) {
    return InterpolationMode::Linear;
}

// A float track with three keys or more is a spline through them; two keys are simply blended.
template <>
InterpolationMode modeForKind<float>(int32_t count) {
    return count >= 3 ? InterpolationMode::CatmullRom : InterpolationMode::Linear;
}

}  // namespace

template <typename T>
Track<T>::Track(int32_t count, const int32_t* gaps, const T* keyValues)
    : timeCount(count), valueCount(count), mode(modeForKind<T>(count)) {
    times = static_cast<int32_t*>(memAlloc(sizeof(int32_t) * static_cast<std::size_t>(count)));
    values = static_cast<T*>(memAlloc(sizeof(T) * static_cast<std::size_t>(count)));
    int32_t time = 0;
    for (int32_t i = 0; i < count; ++i) {
        time += gaps[i];
        times[i] = time;
        values[i] = keyValues[i];
    }
}

template <typename T>
int32_t Track<T>::length() const {
    return timeCount > 0 ? times[timeCount - 1] : 0;
}

template <typename T>
void Track<T>::destroy() {
    if (values) memFree(values);
    if (times) memFree(times);
    values = nullptr;
    times = nullptr;
    valueCount = 0;
    timeCount = 0;
}

template <typename T>
int32_t Track<T>::segmentAt(int32_t u) const {
    // Lower bound: the first key whose time is not below u.
    int32_t low = 0;
    int32_t high = timeCount - 1;
    while (low <= high) {
        const int32_t middle = (low + high) / 2;
        if (times[middle] < u)
            low = middle + 1;
        else
            high = middle - 1;
    }
    int32_t i = low;
    // The key found may lie after u; the segment then starts one key earlier.
    if (i > 0 && (i >= timeCount || u < times[i])) --i;
    return i;
}

template <typename T>
T Track<T>::evaluate(int32_t timeMs) const {
    if (evaluator) return evaluator(timeMs);
    if (valueCount <= 0) return zeroValue<T>();
    const int32_t len = length();
    if (len == 0) return values[valueCount - 1];
    if (loopCount != 0 && timeMs / len >= loopCount) return values[valueCount - 1];
    const int32_t u = timeMs % len;
    const int32_t i = segmentAt(u);
    // u < len keeps i below the last key; a single guard keeps out-of-model input in bounds.
    if (i >= valueCount - 1) return values[valueCount - 1];
    if (mode == InterpolationMode::CatmullRom) return interpolateCatmullRom(i, u);
    return interpolateLinear(i, u);
}

template <typename T>
T Track<T>::interpolateLinear(int32_t i, int32_t u) const {
    float f = linstep(static_cast<float>(times[i]), static_cast<float>(times[i + 1]), static_cast<float>(u));
    if (mode == InterpolationMode::Smooth) f = f * f * (3.0f - 2.0f * f);
    return interpolateValue(values[i], values[i + 1], f);
}

template <typename T>
T Track<T>::interpolateCatmullRom(int32_t i, int32_t u) const {
    const int32_t last = timeCount - 1;
    int32_t control[4];
    for (int32_t k = 0; k < 4; ++k) {
        int32_t j = i - 1 + k;
        const bool clamped = j < 0 || j > last;
        j = j < 0 ? 0 : (j > last ? last : j);
        // Two keys at one time form a corner: the outer control points do not look across it.
        if (!clamped && k == 0 && times[j] == times[j + 1]) j = j + 1;
        if (!clamped && k == 3 && times[j] == times[j - 1]) j = j - 1;
        control[k] = j;
    }
    const int32_t t1 = times[control[1]];
    const int32_t t2 = times[control[2]];
    const float s =
        t1 == t2 ? 1.0f
                 : (static_cast<float>(u) - static_cast<float>(t1)) / (static_cast<float>(t2) - static_cast<float>(t1));
    T sum = zeroValue<T>();
    for (int32_t k = 0; k < 4; ++k) addScaled(sum, values[control[k]], catmullRomTermWeight(k, s));
    return sum;
}

template struct Track<float>;
template struct Track<Vec3>;
template struct Track<Quat>;

}  // namespace velorin
