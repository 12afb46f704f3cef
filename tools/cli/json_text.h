#pragma once

// The JSON the tools write (progress events, reports, inspector listings), built and serialised by
// nlohmann/json. Strings: quotes, backslashes and control characters as escapes, UTF-8 passed
// through and bytes that are not UTF-8 replaced by U+FFFD, so every line stays valid JSON whatever a
// file or folder is called. Objects keep their members in the order they are written. Only for
// tools: the demo itself writes no JSON.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velorin {

// Timings and rates, held as doubles.
using Json = nlohmann::ordered_json;

// The values the demo itself holds (positions, colours, curve values) are floats: stored as float,
// each prints as the shortest text that reads back as the same float (0.1f as 0.1, not as the
// double nearest it). NaN and infinity, which JSON lacks, print as null.
using FloatJson =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// One document as one line (no spaces), or, with `indent`, spread over lines with that indent.
template <typename Document>
std::string jsonText(const Document& document, int indent = -1) {
    return document.dump(indent, ' ', false, Document::error_handler_t::replace);
}

inline std::string jsonString(const std::string& text) { return jsonText(Json(text)); }

// A measured duration or rate rounded to the digits it carries (a millisecond timing to the
// microsecond: 3 decimals), so that the report prints 12.345 rather than 12.345000000000001.
inline double roundedTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

}  // namespace velorin
