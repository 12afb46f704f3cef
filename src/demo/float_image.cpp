/*
 * Stores pixels in one interleaved block and finds them by wrapped coordinates.
 */
#include "demo/float_image.h"

#include "math/scalar.h"
#include "platform/runtime.h"

namespace velorin {

void FloatImage::allocate(int32_t w, int32_t h, int32_t c) {
    width = w;
    height = h;
    channels = c;
    data = static_cast<float*>(memAllocZeroed(static_cast<std::size_t>(w) * h * c, sizeof(float)));
}

void FloatImage::release() {
    memFree(data);
    data = nullptr;
}

float* FloatImage::pixel(int32_t x, int32_t y) const {
    const int32_t px = positiveMod(x, width);
    const int32_t py = positiveMod(y, height);
    // In a 4 x 2 image with 3 channels, pixel (-1, 1) wraps to column 3 and starts (4 + 3) * 3 =
    // 21 floats in.
    return data + (static_cast<std::size_t>(py) * width + px) * channels;
}

}  // namespace velorin
