/*
 * Parses JSON by recursive descent into a tree of JsonValue. One cursor moves forward through the
 * text: value looks at the next character and hands over to object, array or string, and the first
 * two call value again for what they contain. The first mismatch returns false up through all the
 * levels, and parseJson reports where the cursor stopped.
 */
#include "support/json_value.h"

#include <cstdlib>
#include <cstring>

namespace velorin {

namespace {

struct Reader {
    // Held by reference, so the text must outlive the reader.
    const std::string& s;
    std::size_t at = 0;

    void skipSpace() {
        while (at < s.size() && std::strchr(" \t\r\n", s[at])) ++at;
    }
    // Moves the cursor only on a full match, so value can try one word after another from the same
    // place.
    bool literal(const char* word) {
        const std::size_t n = std::strlen(word);
        if (s.compare(at, n, word) != 0) return false;
        at += n;
        return true;
    }
    bool string(std::string& out) {
        if (at >= s.size() || s[at] != '"') return false;
        for (++at; at < s.size(); ++at) {
            const char c = s[at];
            if (c == '"') {
                ++at;
                return true;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (++at >= s.size()) return false;
            switch (s[at]) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                // The cursor is on the u, and the four digits at + 1 to at + 4 must all lie inside
                // the text.
                if (at + 4 >= s.size()) return false;
                const long code = std::strtol(s.substr(at + 1, 4).c_str(), nullptr, 16);
                if (code >= 0x80) return false;
                out += static_cast<char>(code);
                // Stops on the last digit; the loop's own increment steps past it.
                at += 4;
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }
    bool value(JsonValue& out) {
        skipSpace();
        if (at >= s.size()) return false;
        const char c = s[at];
        if (c == '{') return object(out);
        if (c == '[') return array(out);
        if (c == '"') {
            out.kind = JsonValue::Kind::String;
            return string(out.text);
        }
        if (literal("true") || literal("false")) {
            out.kind = JsonValue::Kind::Bool;
            // The cursor is already past the word, so its last two letters tell which one matched:
            // "ue" for true, "se" for false.
            out.boolean = s[at - 1] == 'e' && s[at - 2] == 'u';
            return true;
        }
        // The kind is left alone, since a new JsonValue is already Null.
        if (literal("null")) return true;
        char* end = nullptr;
        out.number = std::strtod(s.c_str() + at, &end);
        // strtod consumed nothing, so no number starts here. This also rejects a trailing comma:
        // in [1,] the value after the comma starts at the bracket.
        if (end == s.c_str() + at) return false;
        out.kind = JsonValue::Kind::Number;
        at = static_cast<std::size_t>(end - s.c_str());
        return true;
    }
    bool array(JsonValue& out) {
        out.kind = JsonValue::Kind::Array;
        ++at;
        skipSpace();
        // The comma operator consumes the bracket and then returns true.
        if (at < s.size() && s[at] == ']') return ++at, true;
        for (;;) {
            // The element is added first and parsed in place, so a failed parse leaves a partly
            // filled item in the tree.
            out.items.emplace_back();
            if (!value(out.items.back())) return false;
            skipSpace();
            if (at < s.size() && s[at] == ',') {
                ++at;
                continue;
            }
            if (at < s.size() && s[at] == ']') return ++at, true;
            return false;
        }
    }
    bool object(JsonValue& out) {
        out.kind = JsonValue::Kind::Object;
        ++at;
        skipSpace();
        if (at < s.size() && s[at] == '}') return ++at, true;
        for (;;) {
            skipSpace();
            std::string key;
            if (!string(key)) return false;
            skipSpace();
            if (at >= s.size() || s[at] != ':') return false;
            ++at;
            if (!value(out.members[key])) return false;
            skipSpace();
            if (at < s.size() && s[at] == ',') {
                ++at;
                continue;
            }
            if (at < s.size() && s[at] == '}') return ++at, true;
            return false;
        }
    }
};

}  // namespace

bool parseJson(const std::string& text, JsonValue& out, std::size_t* errorAt) {
    Reader reader{text};
    // Clears whatever an earlier parse left in the caller's value.
    out = JsonValue{};
    bool ok = reader.value(out);
    reader.skipSpace();
    // Only white space may follow the value. For "1 2" the cursor stops at offset 2, short of the
    // size 3, so the parse fails with that offset.
    ok = ok && reader.at == text.size();
    if (!ok && errorAt) *errorAt = reader.at;
    return ok;
}

}  // namespace velorin
