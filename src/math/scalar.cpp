/*
 * Truncates floats through their bit pattern and builds powers and arc cosines from other math
 * calls.
 */
#include "math/scalar.h"

#include <cstring>

namespace velorin {

float truncate(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, 4);
    int32_t exponent = static_cast<int32_t>((bits >> 23) & 0xFF) - 127;
    if (exponent < 0) return 0.0f;
    if (exponent >= 23) return x;
    // For 5.75 the exponent is 2, so the low 21 bits are cleared, leaving 5.0.
    bits &= ~((1u << (23 - exponent)) - 1u);
    std::memcpy(&x, &bits, 4);
    return x;
}

namespace scalar {

float powf(float x, float y) {
    // Written as a negated test so that a NaN base also gives 0.
    if (!(x > 0.0f)) return 0.0f;
    float e = y * std::log2(x);
    return std::exp2(e);
}

float acosf(float x) { return scalar::atan2f(std::sqrt(1.0f - x * x), x); }

}  // namespace scalar

}  // namespace velorin
