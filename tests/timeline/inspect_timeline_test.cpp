/*
 * Runs the inspector's timeline command with captured output and checks its exit code, standard
 * output and standard error. A good run prints one JSON object per requested time, each on its own
 * line; bad arguments give code 2, no output and a single error line. The checks search the text
 * for exact pieces instead of parsing it, so a change in number formatting or field order can fail
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/inspector_run.h"

namespace velorin {

namespace {

// The arguments are just the options; the command name is passed separately.
InspectRun inspect(const std::vector<std::string>& args) {
    return runInspectorCaptured("timeline", {addTimelineCommand, runTimeline}, args);
}

// Counts only text closed by a newline: "a\nb" gives one line and an empty string none. The size
// checks in the tests therefore also require the last line to end in a newline.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

TEST(InspectTimeline, RejectsBadTimesWithOneLineNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // The last time accepted is 177000, so 177001 is the first one refused. The eleven-digit value
    // does not fit 32 bits and must still give the same message. A good first --at does not hide a
    // bad second one.
    const Case bad[] = {
        {{}, "--at is required"},
        {{"--at"}, "--at needs a value"},
        {{"--at", "-1"}, "'-1'"},
        {{"--at", "abc"}, "--at: 'abc'"},
        {{"--at", "12x"}, "--at: '12x'"},
        {{"--at", ""}, "--at: ''"},
        {{"--at", "1e3"}, "--at: '1e3'"},
        {{"--at", "99999999999"}, "past the end of the demo (177000 ms)"},
        {{"--at", "177001"}, "past the end of the demo (177000 ms)"},
        {{"--frame", "5"}, "unknown option '--frame'"},
        {{"--at", "100", "--at", "-5"}, "'-5'"},
        {{"--at", "100", "stray"}, "unexpected argument 'stray'"},
    };
    for (const Case& c : bad) {
        const InspectRun run = inspect(c.args);
        // back() on an empty vector is undefined, so the case without arguments gets a label of
        // its own.
        const std::string shown = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(run.code, 2) << shown;
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(run.err.rfind("velorin-inspect: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << shown << ": " << run.err;
    }
}

TEST(InspectTimeline, HelpListsTheOptionAndExamples) {
    const InspectRun run = inspect({"--help"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_NE(run.out.find("--at MS[,MS...]"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Examples:\n  velorin-inspect timeline --at"), std::string::npos) << run.out;
}

TEST(InspectTimeline, OneObjectPerTime) {
    // Mixes the comma list with the --at=value form; the objects must come out in the order the
    // times were given.
    const InspectRun run = inspect({"--at", "0,24000", "--at=177000"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> out = lines(run.out);
    ASSERT_EQ(out.size(), 3u) << run.out;

    // The curves follow demo time, not shot time: at 24000 overlayImageCurve gives 1 although
    // localTime is 0. The bloom colour is already scaled by its intensity, and 0.6 * 0.1 in float
    // prints as 0.060000002.
    const struct {
        const char* piece;
        int line;
    } expected[] = {
        {"{\"t\":0,\"shot\":0,\"localTime\":0,\"sceneTime\":0,\"scene\":\"bridge\"", 0},
        {"\"position\":[-4.832,1.121,18.643]", 0},
        {"\"fieldOfView\":0.4886922,\"focusDistance\":7,\"dofScale\":0.03,\"eyeOffset\":0}", 0},
        {"\"exposureCurve\":[10]", 0},
        {"\"fadeCurve\":[0]", 0},
        {"{\"t\":24000,\"shot\":1,\"localTime\":0,\"sceneTime\":0,\"scene\":\"lampRow\"", 1},
        {"\"focusDistance\":1,", 1},
        {"\"overlayImageCurve\":[1]", 1},
        {"\"overlayBgColorCurve\":[0,0,0,1]", 1},
        {"{\"t\":177000,\"shot\":7,\"localTime\":45500,\"sceneTime\":45500,\"scene\":\"railway\"", 2},
        {"\"position\":[2.047,1.135,-9.764]", 2},
        {"\"exposureCurve\":[2]", 2},
        {"\"bloomColorCurve\":[0.1,0.075,0.060000002]", 2},
        {"\"railwayMediumCurve\":[0.93,0.94,0.95,0.5]}}", 2},
    };
    for (const auto& e : expected)
        EXPECT_NE(out[e.line].find(e.piece), std::string::npos) << e.piece << "\nin: " << out[e.line];

    // Every named curve appears once per object.
    const char* names[] = {"exposureCurve",           "overlayOpacityCurve", "overlayShadowOffsetCurve",
                           "overlayShadowColorCurve", "fadeCurve",           "overlayFgColorCurve",
                           "overlayBgColorCurve",     "overlayImageCurve",   "bloomColorCurve",
                           "streetMediumCurve",       "lampRowMediumCurve",  "bridgeMediumCurve",
                           "skateParkMediumCurve",    "railwayMediumCurve"};
    for (const std::string& line : out) {
        for (const char* name : names) {
            // The opening quote keeps a name from matching the tail of a longer one, and the
            // bracket requires an array as the value.
            const std::string key = std::string("\"") + name + "\":[";
            const size_t at = line.find(key);
            EXPECT_NE(at, std::string::npos) << name;
            EXPECT_EQ(line.find(key, at + 1), std::string::npos) << name;
        }
        // Opening brackets add one and closing ones take one away. The depth may not drop below 0
        // on the way and must end at 0.
        int depth = 0;
        for (char ch : line) {
            depth += (ch == '{' || ch == '[') - (ch == '}' || ch == ']');
            EXPECT_GE(depth, 0);
        }
        EXPECT_EQ(depth, 0) << line;
    }
}

TEST(InspectTimeline, AnswersAcrossTheWholeDemo) {
    std::vector<std::string> args;
    // Steps of 2500 end at 175000, so this asks for 71 times, each as an option and a value.
    for (int t = 0; t <= 177000; t += 2500) {
        args.push_back("--at");
        args.push_back(std::to_string(t));
    }
    const InspectRun run = inspect(args);
    ASSERT_EQ(run.code, 0);
    const std::vector<std::string> out = lines(run.out);
    ASSERT_EQ(out.size(), args.size() / 2);
    for (const std::string& line : out) EXPECT_EQ(line.find("null"), std::string::npos) << line;
}

}  // namespace

}  // namespace velorin
