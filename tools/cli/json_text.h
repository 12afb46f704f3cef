#pragma once

// The JSON strings the tools write (progress events, reports, inspector listings), escaped by
// nlohmann/json: quotes, backslashes and control characters as escapes, UTF-8 passed through and
// bytes that are not UTF-8 replaced by U+FFFD, so every line stays valid JSON whatever a file or
// folder is called. Only for tools: the demo itself writes no JSON.

#include <string>

#include <nlohmann/json.hpp>

namespace velorin {

inline std::string jsonString(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace velorin
