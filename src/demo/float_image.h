#pragma once

#include <cstdint>

namespace velorin {

// A multi-channel float picture that texture sets are assembled in before they are cut into RGBA8
// textures. Rows run from the bottom of the picture upwards; channels are interleaved per pixel.
struct FloatImage {
    int32_t width = 0;
    int32_t height = 0;
    int32_t channels = 0;
    float* data = nullptr;

    // Takes zeroed storage for width x height x channels floats. Zeroing matters: a file that is
    // missing or cannot be decoded must leave its channels at a defined value.
    void allocate(int32_t w, int32_t h, int32_t c);
    void release();

    // First channel of pixel (x, y); both coordinates wrap around the image, so files of another
    // size than the set tile into it (negative coordinates included).
    float* pixel(int32_t x, int32_t y) const;
};

}  // namespace velorin
