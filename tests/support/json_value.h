#pragma once

// A small JSON reader for tests that check what the tools write: numbers, strings (escapes \" \\ \/
// \n \t \uXXXX below 0x80), true, false, null, arrays and objects. parseJson returns false (with
// the offset) on anything else, so a report that is not JSON fails the test that reads it.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velorin {

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    bool has(const std::string& key) const { return kind == Kind::Object && members.count(key) > 0; }
    // The member, or a null value when missing.
    const JsonValue& operator[](const std::string& key) const {
        static const JsonValue missing;
        const auto found = members.find(key);
        return found == members.end() ? missing : found->second;
    }
};

bool parseJson(const std::string& text, JsonValue& out, std::size_t* errorAt = nullptr);

}  // namespace velorin
