#pragma once

#include <cstdint>

namespace velorin {

// 15-bit linear congruential generator: every random choice of the demo comes from one of these
// with a fixed seed, so every run builds the same content.
struct Rng {
    int32_t state = 0;

    void seed(int32_t s) { state = s; }
    // 0..32767
    int32_t next() {
        state = static_cast<int32_t>(static_cast<uint32_t>(state) * 214013u + 2531011u);
        return (state >> 16) & 0x7FFF;
    }
    int32_t nextMod(int32_t n) { return next() % n; }
    // [0, 1], both ends reachable.
    float nextFloat() { return static_cast<float>(next()) * (1.0f / 32767.0f); }
};

}  // namespace velorin
