/*
 * Turns values into bytes and hashes them with FNV-1a, with a second pass over the first result
 * for integers, vectors and unit floats. Separately, it keeps a 256-entry permutation table that
 * perm fills on its first call and later calls share.
 */
#include "math/hash.h"

#include "math/rng.h"

#include <cstring>

namespace velorin {

uint32_t hashName(const char* text) {
    uint32_t h = kFnvOffset;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        h = (h ^ (static_cast<uint32_t>(*p) * 255u)) * kFnvPrime;
    return h;
}

uint32_t hashBytes(const void* data, std::size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint32_t h = kFnvOffset;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * kFnvPrime;
    return h;
}

static uint32_t hashWordBytes(uint32_t word) {
    // Shifts put the low byte first whatever the byte order of the machine.
    const unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                    static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
    return hashBytes(bytes, 4);
}

uint32_t hashBytes2(const void* data, std::size_t n) { return hashWordBytes(hashBytes(data, n)); }

uint32_t hashInt(int32_t i) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(i), static_cast<unsigned char>(i >> 8),
                                    static_cast<unsigned char>(i >> 16), static_cast<unsigned char>(i >> 24)};
    return hashBytes2(bytes, 4);
}

// Works on bits, not values, so 0.0 and -0.0 hash differently although they compare equal.
uint32_t hashCell(Vec2 v) {
    float values[2] = {v.x, v.y};
    unsigned char bytes[8];
    std::memcpy(bytes, values, 8);  // little-endian float bit patterns
    return hashBytes2(bytes, 8);
}

float hashToUnit(float x) {
    unsigned char bytes[4];
    std::memcpy(bytes, &x, 4);
    // The largest hashes round up to 2^32 as floats, so the result can be exactly 1.
    return static_cast<float>(hashBytes2(bytes, 4)) * 2.3283064365386963e-10f;
}

float hashToUnit(Vec3 v) {
    float values[3] = {v.x, v.y, v.z};
    unsigned char bytes[12];
    std::memcpy(bytes, values, 12);
    return static_cast<float>(hashBytes2(bytes, 12)) * 2.3283064365386963e-10f;
}

namespace {
int32_t gPermutation[256];
bool gPermutationBuilt = false;

// The seed is fixed, so each run gets the same table; changing it or the order of draws changes
// all noise built on perm.
void buildPermutation() {
    for (int32_t i = 0; i < 256; ++i) gPermutation[i] = i;
    Rng rng;
    rng.seed(0);
    for (int32_t n = 255; n >= 1; --n) {
        int32_t k = rng.nextMod(n);
        int32_t t = gPermutation[n];
        gPermutation[n] = gPermutation[k];
        gPermutation[k] = t;
    }
    gPermutationBuilt = true;
}
}  // namespace

int32_t perm(int32_t i) {
    // The first call happens on the main thread while meshes are built, before any worker thread.
    if (!gPermutationBuilt) buildPermutation();
    // The mask also wraps negative indices: -1 reads entry 255.
    return gPermutation[i & 255];
}

}  // namespace velorin
