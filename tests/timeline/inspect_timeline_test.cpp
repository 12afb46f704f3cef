/*
 * Runs the inspector's timeline command with its output captured and checks exit code, stdout and
 * stderr as a user would see them. Rejected arguments must give code 2, one line on stderr and
 * nothing on stdout; accepted times must give one JSON object per line. Output is split by
 * lines(), parsed as JSON and narrowed by floats() for exact comparison. The expected numbers
 * follow the demo's timeline, so a change to the shots or curves at these times has to be made
 * here too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/inspector_run.h"

namespace velorin {

namespace {

InspectRun inspect(const std::vector<std::string>& args) {
    return runInspectorCaptured("timeline", {addTimelineCommand, runTimeline}, args);
}

// Keeps only text that ends in a newline: "a\nb" gives just "a". A message without its final
// newline therefore counts as no line, and the size checks catch it.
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
    // The end is inclusive: 177001 is refused here while OneObjectPerTime accepts 177000.
    // 99999999999 does not fit in 32 bits but must still be reported as past the end, not as
    // malformed. With 100 and then -5, the good first time must neither hide the bad second one
    // nor print a record.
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
        const std::string shown = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(run.code, 2) << shown;
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
        // rfind from position 0 can match only at the start, which makes this a prefix test.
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

// The floats of a parsed line, each as the float its text names (the inspector writes the shortest
// text that reads back as the float, so these compare exactly).
std::vector<float> floats(const nlohmann::json& array) {
    std::vector<float> out;
    // Anything that is not a number becomes NaN, which equals nothing, so a null fails a
    // comparison of values while still counting towards the size.
    for (const nlohmann::json& v : array) out.push_back(v.is_number() ? static_cast<float>(v.get<double>()) : NAN);
    return out;
}

TEST(InspectTimeline, OneObjectPerTime) {
    // Covers the comma list, the repeated option and the --at= form together: the times add up, 2
    // + 1 = 3 lines, in the order given.
    const InspectRun run = inspect({"--at", "0,24000", "--at=177000"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> out = lines(run.out);
    ASSERT_EQ(out.size(), 3u) << run.out;
    std::vector<nlohmann::json> records;
    for (const std::string& line : out) {
        // With exceptions turned off, bad text parses to a discarded value, for which is_object()
        // is false.
        records.push_back(nlohmann::json::parse(line, nullptr, false));
        ASSERT_TRUE(records.back().is_object()) << "not one JSON object: " << line;
    }

    // 24000 lies on a cut and belongs to the new shot, at local time 0.
    const struct {
        int32_t t, shot, localTime;
        const char* scene;
    } heads[] = {{0, 0, 0, "bridge"}, {24000, 1, 0, "lampRow"}, {177000, 7, 45500, "railway"}};
    for (int i = 0; i < 3; ++i) {
        const nlohmann::json& r = records[static_cast<size_t>(i)];
        EXPECT_EQ(r["t"], heads[i].t) << out[i];
        EXPECT_EQ(r["shot"], heads[i].shot) << out[i];
        EXPECT_EQ(r["localTime"], heads[i].localTime) << out[i];
        EXPECT_EQ(r["sceneTime"], heads[i].localTime) << out[i];
        EXPECT_EQ(r["scene"], heads[i].scene) << out[i];
        // JSON numbers compare by value, so 0.0 would pass as 0 above; the integer type needs its
        // own check.
        EXPECT_TRUE(r["t"].is_number_integer() && r["shot"].is_number_integer()) << out[i];
    }

    const nlohmann::json& first = records[0];
    EXPECT_EQ(floats(first["camera"]["position"]), (std::vector<float>{-4.832f, 1.121f, 18.643f}));
    EXPECT_EQ(floats(first["camera"]["rotation"]).size(), 4u);
    EXPECT_EQ(static_cast<float>(first["camera"]["fieldOfView"].get<double>()), 0.4886922f);
    // 7.0 is exact in float and double and needs no cast; 0.03 is not, so dofScale is narrowed
    // before comparing.
    EXPECT_EQ(first["camera"]["focusDistance"], 7.0);
    EXPECT_EQ(static_cast<float>(first["camera"]["dofScale"].get<double>()), 0.03f);
    EXPECT_EQ(first["camera"]["eyeOffset"], 0.0);
    EXPECT_EQ(floats(first["curves"]["exposureCurve"]), (std::vector<float>{10.0f}));
    EXPECT_EQ(floats(first["curves"]["fadeCurve"]), (std::vector<float>{0.0f}));
    EXPECT_EQ(records[1]["camera"]["focusDistance"], 1.0);
    EXPECT_EQ(floats(records[1]["curves"]["overlayImageCurve"]), (std::vector<float>{1.0f}));
    EXPECT_EQ(floats(records[1]["curves"]["overlayBgColorCurve"]), (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));
    const nlohmann::json& last = records[2];
    EXPECT_EQ(floats(last["camera"]["position"]), (std::vector<float>{2.047f, 1.135f, -9.764f}));
    EXPECT_EQ(floats(last["curves"]["exposureCurve"]), (std::vector<float>{2.0f}));
    EXPECT_EQ(floats(last["curves"]["bloomColorCurve"]), (std::vector<float>{0.1f, 0.075f, 0.060000002f}));
    EXPECT_EQ(floats(last["curves"]["railwayMediumCurve"]), (std::vector<float>{0.93f, 0.94f, 0.95f, 0.5f}));
    // The shortest text of the float, not of the double nearest it.
    EXPECT_NE(out[2].find("\"bloomColorCurve\":[0.1,0.075,0.060000002]"), std::string::npos) << out[2];

    // Every named curve, and nothing else, in each object, with the curve's number of components.
    const struct {
        const char* name;
        size_t components;
    } curves[] = {{"exposureCurve", 1},           {"overlayOpacityCurve", 1}, {"overlayShadowOffsetCurve", 2},
                  {"overlayShadowColorCurve", 3}, {"fadeCurve", 1},           {"overlayFgColorCurve", 4},
                  {"overlayBgColorCurve", 4},     {"overlayImageCurve", 1},   {"bloomColorCurve", 3},
                  {"streetMediumCurve", 4},       {"lampRowMediumCurve", 4},  {"bridgeMediumCurve", 4},
                  {"skateParkMediumCurve", 4},    {"railwayMediumCurve", 4}};
    for (const nlohmann::json& r : records) {
        // Equal size, plus each of these distinct names being present, leaves no room for another
        // name.
        EXPECT_EQ(r["curves"].size(), std::size(curves)) << r["curves"].dump();
        for (const auto& c : curves) {
            ASSERT_TRUE(r["curves"].contains(c.name)) << c.name;
            EXPECT_EQ(floats(r["curves"][c.name]).size(), c.components) << c.name;
        }
    }
}

TEST(InspectTimeline, AnswersAcrossTheWholeDemo) {
    std::vector<std::string> args;
    // 177000 is no multiple of 2500, so the sweep stops at 175000: 71 times, 142 arguments, 71
    // lines.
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
