/*
 * Does the arithmetic of texture reads and small float formats in double precision, so that tests
 * can compute the values a GPU filter should give. Images are filled from floats or bytes,
 * bilinear reads go through the clamped texel lookup, and the format functions cut a value to the
 * bits a render target keeps.
 */
#include "support/cpu_image.h"

#include <algorithm>
#include <cmath>

namespace velorin {

CpuImage::CpuImage(int w, int h, int c) : width(w), height(h), channels(c), texels(static_cast<size_t>(w) * h * c) {}

CpuImage CpuImage::fromFloats(int w, int h, int c, const std::vector<float>& values) {
    CpuImage image(w, h, c);
    // The loop runs over the image's own size, so the buffer must hold at least w * h * c values.
    for (size_t i = 0; i < image.texels.size(); ++i) image.texels[i] = values[i];
    return image;
}

CpuImage CpuImage::fromBytes(int w, int h, int c, const std::vector<uint8_t>& values) {
    CpuImage image(w, h, c);
    for (size_t i = 0; i < image.texels.size(); ++i) image.texels[i] = values[i] / 255.0;
    return image;
}

double CpuImage::texel(int x, int y, int c) const {
    return at(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1), c);
}

double CpuImage::bilinear(double u, double v, int c) const {
    // Texel centres sit at half-integers. With width 4, u = 0.5 gives x = 1.5, an even mix of
    // texels 1 and 2; u = 0 gives x = -0.5, where floor yields -1 and both neighbours clamp to
    // texel 0.
    const double x = u * width - 0.5, y = v * height - 0.5;
    const double x0 = std::floor(x), y0 = std::floor(y);
    const double fx = x - x0, fy = y - y0;
    const int i = static_cast<int>(x0), j = static_cast<int>(y0);
    const double bottom = texel(i, j, c) * (1 - fx) + texel(i + 1, j, c) * fx;
    const double top = texel(i, j + 1, c) * (1 - fx) + texel(i + 1, j + 1, c) * fx;
    return bottom * (1 - fy) + top * fy;
}

namespace {

// v with `bits` significant bits, the rest dropped.
double truncated(double v, int bits) {
    if (v == 0.0) return 0.0;
    int exponent = 0;
    const double mantissa = std::frexp(v, &exponent);
    // frexp gives a mantissa in [0.5, 1), so scaling by 2^bits leaves exactly the kept bits before
    // the point. For 1.01 with 7 bits: 0.505 * 128 = 64.64, cut to 64, and 64 * 2^(1 - 7) = 1.0.
    return std::ldexp(std::trunc(std::ldexp(mantissa, bits)), exponent - bits);
}

// Significant bits, the implicit leading one included: 6 stored mantissa bits in red and green,
// 5 in blue.
int significantBits(int channel) { return channel == 2 ? 6 : 7; }

}  // namespace

double toHalfFloat(double v) { return truncated(v, 11); }

double toPackedFloat(double v, int channel) { return v <= 0.0 ? 0.0 : truncated(v, significantBits(channel)); }

double packedFloatStep(double v, int channel) {
    int exponent = 0;
    std::frexp(v, &exponent);
    // At 1.0 frexp returns exponent 1, so the step is 2^(1 - 7) = 1/64 in red and green and 2^(1 -
    // 6) = 1/32 in blue.
    return std::ldexp(1.0, exponent - significantBits(channel));
}

}  // namespace velorin
