#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velorin {

namespace bake {

// One float channel of a square-or-not picture, rows from the top of the picture down (file
// order). Reads through `wrapped` treat the picture as a torus, like the demo's repeat sampling.
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<float> data;

    void init(int w, int h, float value = 0.0f) {
        width = w;
        height = h;
        data.assign(static_cast<size_t>(w) * static_cast<size_t>(h), value);
    }
    float& at(int x, int y) { return data[static_cast<size_t>(y) * width + x]; }
    float at(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
    float wrapped(int x, int y) const {
        x %= width;
        y %= height;
        if (x < 0) x += width;
        if (y < 0) y += height;
        return at(x, y);
    }
};

// Box blur of the given radius (in pixels) with wrap-around edges; out may not alias in.
void blurWrap(const Plane& in, int radius, Plane& out);

// Linear value to an 8-bit code, rounded and clamped.
uint8_t linearByte(float v);
// Linear value to an 8-bit sRGB-encoded code (the inverse of the demo's sRGB decoding).
uint8_t srgbByte(float v);

}  // namespace bake

}  // namespace velorin
