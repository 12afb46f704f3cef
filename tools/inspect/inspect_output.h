#pragma once

// Pieces every inspector subcommand shares: reading a demo time from the command line and printing
// floats as JSON numbers.

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

// A plain non-negative decimal that fits 32 bits; nothing else is a time.
inline bool parseTime(const char* text, int32_t& out) {
    if (!text || !*text) return false;
    int64_t value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
        if (value > INT32_MAX) return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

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
