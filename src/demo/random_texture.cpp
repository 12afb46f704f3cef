/*
 * Computes one noise pixel from its coordinates, writing only to the output array, so pixels can
 * be computed in any order.
 */
#include "demo/random_texture.h"

#include <cstdint>

#include "demo/texture_generation.h"
#include "math/hash.h"
#include "math/noise.h"
#include "math/vec.h"

namespace velorin {

namespace {

// Hash of three ints (their 12 bytes, in order) mapped to [0, 1).
float unitHash(int32_t a, int32_t b, int32_t c) {
    const int32_t words[3] = {a, b, c};
    return static_cast<float>(hashBytes2(words, 12)) * 0x1p-32f;
}

}  // namespace

void randomTexturePixel(float* out, const PixelContext& context) {
    const int32_t x = context.x;
    const int32_t y = context.y;
    out[0] = unitHash(x, y, 15);
    out[1] = unitHash(x, y, -15);
    out[2] = (gradientNoise(Vec2{8.0f * context.u, 8.0f * context.v}, 8.0f) + 1.0f) * 0.5f;
    float sum = 0.0f;
    // The term for i = 15 is the same hash as out[0], so this mean is not independent of the first
    // channel.
    for (int32_t i = 0; i < 16; ++i) sum += unitHash(x, y, i);
    out[3] = sum * 0.0625f;
}

}  // namespace velorin
