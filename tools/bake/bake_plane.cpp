/*
 * Blurs planes that wrap at their edges and converts floats to bytes. The blur runs a box filter
 * over the rows and then over the columns, in parallel, at a cost per sample that does not grow
 * with the radius.
 */
#include "bake_plane.h"

#include <cmath>

#include "bake_parallel.h"

namespace velorin {

namespace bake {
namespace {

// Running-sum box filter along one line of n samples spaced `stride` apart, wrapping at the ends.
void boxLine(const float* src, float* dst, int n, int stride, int radius) {
    float scale = 1.0f / static_cast<float>(2 * radius + 1);
    // A double keeps rounding errors small while values are added and removed along the whole
    // line.
    double sum = 0.0;
    for (int i = -radius; i <= radius; ++i) {
        // The second remainder handles negative i, and a radius larger than the line also wraps
        // correctly.
        int j = ((i % n) + n) % n;
        sum += src[static_cast<size_t>(j) * stride];
    }
    for (int i = 0; i < n; ++i) {
        dst[static_cast<size_t>(i) * stride] = static_cast<float>(sum) * scale;
        // Slides the window by one: with n = 8 and radius 2, moving on from i = 0 adds sample 3
        // and drops sample 6.
        int add = ((i + radius + 1) % n + n) % n;
        int sub = ((i - radius) % n + n) % n;
        sum += src[static_cast<size_t>(add) * stride] - src[static_cast<size_t>(sub) * stride];
    }
}

}  // namespace

void blurWrap(const Plane& in, int radius, Plane& out) {
    out.init(in.width, in.height);
    if (radius <= 0) {
        out.data = in.data;
        return;
    }
    // boxLine still reads samples it has already passed, so each pass needs a destination separate
    // from its source.
    Plane tmp;
    tmp.init(in.width, in.height);
    int w = in.width, h = in.height;
    parallelFor(h, [&](int b, int e) {
        for (int y = b; y < e; ++y)
            boxLine(&in.data[static_cast<size_t>(y) * w], &tmp.data[static_cast<size_t>(y) * w], w, 1, radius);
    });
    parallelFor(w, [&](int b, int e) {
        for (int x = b; x < e; ++x) boxLine(&tmp.data[x], &out.data[x], h, w, radius);
    });
}

uint8_t linearByte(float v) {
    // Written as a negation so that NaN also gives 0.
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    // Adding a half rounds to nearest: 0.5 gives 128.
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

uint8_t srgbByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    // The sRGB curve: a straight piece near black, then a power function.
    float s = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
    return linearByte(s);
}

}  // namespace bake

}  // namespace velorin
