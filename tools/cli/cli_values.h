#pragma once

// Values as the tools read them from the command line. Numbers are plain decimal digits only: no
// sign, spaces, hexadecimal, octal or trailing characters, so "64x" or "0x10" is refused instead of
// being read as something else. Each parser returns false with the reason in `why`; the reason
// quotes the text but not the option, whose name the caller puts in front.

#include <cstdint>
#include <string>
#include <vector>

namespace velorin {

namespace cli {

bool parseWholeNumber(const std::string& text, long low, long high, long& out, std::string& why);

// WIDTHxHEIGHT, both sides from 1 to maxSide.
bool parsePictureSize(const std::string& text, int maxSide, int& width, int& height, std::string& why);

// Frames per second as a whole number ("30") or an exact fraction ("30000/1001"); at most 1000.
struct FrameRate {
    int64_t numerator = 0;
    int64_t denominator = 1;
    bool valid() const { return numerator > 0 && denominator > 0; }
    double perSecond() const { return static_cast<double>(numerator) / static_cast<double>(denominator); }
    std::string text() const;  // "30" or "30000/1001", as ffmpeg reads it
};
bool parseFrameRate(const std::string& text, FrameRate& out, std::string& why);

// A demo time in whole milliseconds from 0 to endMs (the demo's last millisecond).
bool parseDemoTime(const std::string& text, int32_t endMs, int32_t& out, std::string& why);
// One or more demo times separated by commas ("1000,2500"), appended to `out` in the given order.
bool parseDemoTimes(const std::string& text, int32_t endMs, std::vector<int32_t>& out, std::string& why);

// Index of `text` in `choices`; the reason lists them.
bool parseChoice(const std::string& text, const std::vector<std::string>& choices, int& index, std::string& why);

// "a, b, c" for messages and help texts.
std::string joinChoices(const std::vector<std::string>& choices);

}  // namespace cli

}  // namespace velorin
