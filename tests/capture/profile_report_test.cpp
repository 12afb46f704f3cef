// velorin-capture --profile: the report's "profile" section is JSON that names every pass of the
// table, and each frame's passes (with the unmarked rest as "other") add up to the whole frame.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "capture_passes.h"
#include "render/frame_pass.h"
#include "support/json_value.h"
#include "tool_process.h"

namespace velorin {

namespace {

// 900000 ms is 15 minutes, the longest the test waits for the tool process to exit.
constexpr int kCaptureTimeoutMs = 900000;
const std::string kAssets = std::string(VELORIN_SOURCE_DIR) + "/demos/velorin/assets";

// Serves both a frame's "passes" and the profile's "mean", so both must be lists of objects with a
// "share". An empty list sums to 0 and so fails the checks against 1.
double shareSum(const JsonValue& passes) {
    double sum = 0.0;
    for (const JsonValue& p : passes.items) sum += p["share"].number;
    return sum;
}

}  // namespace

TEST(CaptureProfile, ReportSectionParsesNamesTheTableAndSharesSumToOne) {
    ScratchDir scratch("velorin-profile-test");
    ASSERT_FALSE(scratch.path().empty());
    const std::string report = scratch.path() + "/report.json";
    // Two frames of one shot: the second keeps the first's shadow maps.
    ToolProcess tool({"--size", "96x54", "--quality", "low", "--at", "63000,63100", "--out", scratch.path(), "--assets",
                      kAssets, "--profile", "--report", report, "--quiet"},
                     scratch.path(), scratch.path() + "/stderr.txt");
    ASSERT_TRUE(tool.started());
    ASSERT_EQ(tool.waitExit(kCaptureTimeoutMs), 0) << tool.stderrText();

    JsonValue json;
    std::size_t errorAt = 0;
    const std::string text = readTextFile(report);
    ASSERT_TRUE(parseJson(text, json, &errorAt)) << "not JSON at " << errorAt << ":\n" << text;
    const JsonValue& profile = json["profile"];
    ASSERT_EQ(profile.kind, JsonValue::Kind::Object) << text;

    // Every layer's passes, in the tables' order, each name once: a name two layers gave their
    // passes would sum unrelated work under one line.
    std::set<std::string> names;
    std::size_t row = 0;
    for (const FramePassTable& table : reportedPassTables())
        for (const FramePassInfo& pass : table) {
            ASSERT_LT(row, profile["passes"].items.size());
            EXPECT_EQ(profile["passes"].items[row++].text, pass.name);
            EXPECT_TRUE(names.insert(pass.name).second) << pass.name << " names two passes";
        }
    EXPECT_EQ(profile["passes"].items.size(), row);

    ASSERT_EQ(profile["frames"].items.size(), 2u);
    for (const JsonValue& frame : profile["frames"].items) {
        SCOPED_TRACE(::testing::Message() << "frame at " << frame["timeMs"].number);
        EXPECT_GT(frame["totalMs"].number, 0.0);
        double msSum = 0.0;
        std::set<std::string> seen;
        for (const JsonValue& pass : frame["passes"].items) {
            const std::string name = pass["pass"].text;
            EXPECT_TRUE(names.count(name)) << name;
            EXPECT_GE(pass["ms"].number, 0.0) << name;
            seen.insert(name + (pass.has("light") ? " " + std::to_string(static_cast<int>(pass["light"].number)) : ""));
            msSum += pass["ms"].number;
        }
        EXPECT_NEAR(shareSum(frame["passes"]), 1.0, 1e-3);
        EXPECT_NEAR(msSum, frame["totalMs"].number, 0.01 + 1e-4 * frame["totalMs"].number);
        for (const char* drawn :
             {"lit scene", "scattering march", "grading", "anti-aliasing", "read-back", "encoding", "shadow map 0"})
            EXPECT_TRUE(seen.count(drawn)) << drawn << " is missing";
    }
    EXPECT_NEAR(shareSum(profile["mean"]), 1.0, 1e-3);

    const JsonValue& textures = json["loading"]["textureSets"];
    for (const char* field : {"decodeMs", "conversionMs", "waitMs", "uploadMs", "profiledUploadMs", "profiledMipmapMs"})
        EXPECT_EQ(textures[field].kind, JsonValue::Kind::Number) << field;
    EXPECT_GT(textures["decodeMs"].number, 0.0);
    EXPECT_GT(textures["profiledMipmapMs"].number, 0.0);
}

}  // namespace velorin
