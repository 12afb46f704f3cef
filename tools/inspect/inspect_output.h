#pragma once

// Pieces every inspector subcommand shares: floats as JSON numbers, arrays of them.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace velorin {

// The shortest text that reads back as the same float; JSON has no NaN or infinity, so null.
inline void printNumber(float v) {
    if (!std::isfinite(v)) {
        std::fputs("null", stdout);
        return;
    }
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), v);
    std::fwrite(text, 1, static_cast<size_t>(result.ptr - text), stdout);
}

inline void printArray(const float* v, int n) {
    std::fputc('[', stdout);
    for (int i = 0; i < n; ++i) {
        if (i) std::fputc(',', stdout);
        printNumber(v[i]);
    }
    std::fputc(']', stdout);
}

}  // namespace velorin
