// The tools' JSON strings: plain names come out as they are (the pinned listings and the progress
// lines keep their bytes), and names no JSON reader would take are escaped or replaced.
#include <gtest/gtest.h>

#include <string>

#include "json_text.h"

namespace velorin {

TEST(JsonText, EscapesWhatJsonCannotHoldAndKeepsTheRest) {
    struct Case {
        const char* what;
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"plain path", "frames/shot_063000.png", "\"frames/shot_063000.png\""},
        {"empty", "", "\"\""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"newline and tab", "a\nb\tc", "\"a\\nb\\tc\""},
        {"other control byte", std::string("a\x01z"), "\"a\\u0001z\""},
        {"UTF-8 passes", "caf\xc3\xa9", "\"caf\xc3\xa9\""},
        {"a byte that is not UTF-8", std::string("a\xff"), "\"a\xef\xbf\xbd\""},
    };
    for (const Case& c : cases) EXPECT_EQ(jsonString(c.text), c.json) << c.what;
}

}  // namespace velorin
