#pragma once

// Pieces every inspector subcommand shares: one JSON object per line on stdout, arrays of floats.

#include <cstdio>
#include <string>

#include "json_text.h"

namespace velorin {

inline FloatJson floatArray(const float* v, int n) {
    FloatJson array = FloatJson::array();
    for (int i = 0; i < n; ++i) array.push_back(v[i]);
    return array;
}

inline void printJsonLine(const FloatJson& record) {
    const std::string line = jsonText(record) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace velorin
