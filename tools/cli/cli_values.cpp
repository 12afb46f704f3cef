/*
 * Reads command-line text into numbers, sizes, frame rates, demo times and list positions. The
 * number parsers go through digitsValue, which takes plain digits and stops at the caller's upper
 * bound; lower bounds and rules that join two values are tested afterwards in each parser. A
 * refusal puts the quoted text and the accepted range or form into `why`. Single outputs are
 * written after the whole text has passed, while parseDemoTimes appends as it goes.
 */
#include "cli_values.h"

#include <cstdio>

namespace velorin {

namespace cli {

namespace {

bool allDigits(const std::string& text) {
    // An empty text has no digit to object to, so without this test it would read as 0.
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Digits only; false on overflow past `high` (checked digit by digit, so no wrap-around).
bool digitsValue(const std::string& text, int64_t high, int64_t& out) {
    if (!allDigits(text)) return false;
    int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        // With high 63, "640" stops at 64 and the last digit is not looked at. Leading zeros pass:
        // "007" is 7.
        if (value > high) return false;
    }
    out = value;
    return true;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

bool parseWholeNumber(const std::string& text, long low, long high, long& out, std::string& why) {
    int64_t value = 0;
    if (!digitsValue(text, high, value) || value < low) {
        why = quoted(text) + " is not a whole number from " + std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    out = static_cast<long>(value);
    return true;
}

bool parsePictureSize(const std::string& text, int maxSide, int& width, int& height, std::string& why) {
    const std::size_t x = text.find('x');
    int64_t w = 0, h = 0;
    // The missing 'x' must be tested first, since x + 1 would wrap to 0 and read the whole text as
    // a height. "64x48x2" splits at the first 'x' and fails on "48x2".
    if (x == std::string::npos || !digitsValue(text.substr(0, x), maxSide, w) ||
        !digitsValue(text.substr(x + 1), maxSide, h) || w < 1 || h < 1) {
        why = quoted(text) + " is not WIDTHxHEIGHT with both sides from 1 to " + std::to_string(maxSide);
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::string FrameRate::text() const {
    return denominator == 1 ? std::to_string(numerator) : std::to_string(numerator) + "/" + std::to_string(denominator);
}

bool parseFrameRate(const std::string& text, FrameRate& out, std::string& why) {
    constexpr int64_t kLargestTerm = 1000000;
    const std::size_t slash = text.find('/');
    int64_t numerator = 0, denominator = 1;
    const bool read = slash == std::string::npos ? digitsValue(text, kLargestTerm, numerator)
                                                 : digitsValue(text.substr(0, slash), kLargestTerm, numerator) &&
                                                       digitsValue(text.substr(slash + 1), kLargestTerm, denominator);
    // Comparing by multiplication keeps the limit exact: 30000/1001 passes as 30000 <= 1001000,
    // and 1001 is refused against 1000. Terms capped at a million keep the product within 64 bits.
    // The fraction is stored unreduced.
    if (!read || numerator == 0 || denominator == 0 || numerator > 1000 * denominator) {
        why = quoted(text) + " is not a frame rate: a whole number from 1 to 1000 or a fraction such as 30000/1001";
        return false;
    }
    out.numerator = numerator;
    out.denominator = denominator;
    return true;
}

bool parseDemoTime(const std::string& text, int32_t endMs, int32_t& out, std::string& why) {
    int64_t value = 0;
    // Tested apart from the range so that "12a" and a time past the end get different reasons.
    if (!allDigits(text)) {
        why = quoted(text) + " is not a demo time in whole milliseconds from 0 to " + std::to_string(endMs);
        return false;
    }
    if (!digitsValue(text, endMs, value)) {
        why = quoted(text) + " is past the end of the demo (" + std::to_string(endMs) + " ms)";
        return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

bool parseDemoTimes(const std::string& text, int32_t endMs, std::vector<int32_t>& out, std::string& why) {
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        int32_t t = 0;
        if (!parseDemoTime(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), endMs, t,
                           why))
            return false;
        // Times ahead of a bad one stay in `out` when a later piece is refused.
        out.push_back(t);
        if (comma == std::string::npos) return true;
        // For "1000,2500" the comma is at 4 and the next piece starts at 5. After a trailing comma
        // the piece is empty and parseDemoTime refuses it.
        start = comma + 1;
    }
}

bool parseChoice(const std::string& text, const std::vector<std::string>& choices, int& index, std::string& why) {
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i] == text) {
            index = static_cast<int>(i);
            return true;
        }
    }
    why = quoted(text) + " is not one of " + joinChoices(choices);
    return false;
}

std::string joinChoices(const std::vector<std::string>& choices) {
    std::string joined;
    for (const std::string& c : choices) joined += (joined.empty() ? "" : ", ") + c;
    return joined;
}

}  // namespace cli

}  // namespace velorin
