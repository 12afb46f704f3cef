#pragma once
#include <cstdint>

namespace velorin {

// Integer hashing for the baker. Every random decision in the assets comes from these, keyed by
// position and seed, so a bake never depends on evaluation order or thread scheduling.
namespace bake {

inline uint32_t hashU32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

inline uint32_t hash2(uint32_t a, uint32_t b) { return hashU32(a ^ hashU32(b + 0x9e3779b9u)); }
inline uint32_t hash3(uint32_t a, uint32_t b, uint32_t c) { return hashU32(a ^ hash2(b, c)); }

// Uniform in [0, 1).
inline float unitFloat(uint32_t h) { return static_cast<float>(h >> 8) * (1.0f / 16777216.0f); }

// Small sequential generator for the sequencer and anything else that draws in a fixed order.
struct Random {
    uint32_t state;
    explicit Random(uint32_t seed) : state(hashU32(seed + 0x632be5abu)) {}
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return hashU32(state);
    }
    float unit() { return unitFloat(next()); }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

}  // namespace bake

}  // namespace velorin
