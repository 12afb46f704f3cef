// velorin-inspect frame as a user runs it: several times from one load give what separate runs give,
// each draw item is named, and earlier shots' changes to shared materials show.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tool_process.h"

namespace velorin {

namespace {

const std::string kAssets = std::string(VELORIN_SOURCE_DIR) + "/demos/velorin/assets";

std::string inspectBinary() { return std::string(VELORIN_BINARY_DIR) + "/bin/velorin-inspect"; }

// Runs the tool once with a separate --at for each time, in the order given, and returns its
// output split into lines. Both display variables are removed from its environment, so the run
// can't depend on a desktop session.
std::vector<std::string> inspectFrame(const std::vector<std::string>& times) {
    std::vector<std::string> args = {"env",           "-u",    "DISPLAY",  "-u",   "WAYLAND_DISPLAY",
                                     inspectBinary(), "frame", "--assets", kAssets};
    for (const std::string& t : times) args.insert(args.end(), {"--at", t});
    std::istringstream out(commandOutput(args));
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(InspectFrame, SeveralTimesFromOneLoadMatchSeparateRuns) {
    // Out of order and repeated: answered once each, in playback order.
    const std::vector<std::string> both = inspectFrame({"100500", "31500", "100500"});
    // Three requests with one duplicate must give two lines; the assertion also guards the
    // indexing below.
    ASSERT_EQ(both.size(), 2u);
    // rfind with position 0 can match only at the start, so this is a prefix test that yields 0 on
    // success.
    EXPECT_EQ(both[0].rfind("{\"t\":31500,\"shot\":1,\"scene\":\"lampRow\"", 0), 0u) << both[0];
    EXPECT_EQ(both[1].rfind("{\"t\":100500,\"shot\":5,\"scene\":\"skatePark\"", 0), 0u) << both[1];
    const std::vector<std::string> alone = inspectFrame({"100500"});
    ASSERT_EQ(alone.size(), 1u);
    // The whole line is compared as text, so a shared material left different by the 31500 frame
    // would show here as well as a changed draw item.
    EXPECT_EQ(alone[0], both[1]) << "the later time depends on what the earlier one left behind";

    // Every draw item has a mesh, a material and a world matrix of 16 numbers.
    const nlohmann::json skatePark = nlohmann::json::parse(both[1], nullptr, false);
    // Parsing runs with exceptions off, so malformed output arrives as a discarded value that is
    // not an object and fails here with the text shown.
    ASSERT_TRUE(skatePark.is_object()) << "not one JSON object: " << both[1];
    // The parsed value is const, and indexing a const object by an absent key is undefined, so
    // both keys are asserted before use.
    ASSERT_TRUE(skatePark.contains("drawItems") && skatePark.contains("items")) << both[1];
    const nlohmann::json& items = skatePark["items"];
    // Without a positive count, an empty item list would match a count of zero and the loop would
    // check nothing.
    EXPECT_GT(skatePark["drawItems"].get<int>(), 0);
    ASSERT_EQ(items.size(), skatePark["drawItems"].get<size_t>()) << both[1];
    bool floorFound = false;
    for (const nlohmann::json& item : items) {
        EXPECT_TRUE(item["mesh"].is_string()) << item.dump();
        EXPECT_TRUE(item["material"].is_string()) << item.dump();
        // Asserted rather than expected, because the floor check below copies the first four
        // numbers.
        ASSERT_EQ(item["ws_from_os"].size(), 16u) << item.dump();
        for (const nlohmann::json& v : item["ws_from_os"]) EXPECT_TRUE(v.is_number()) << item.dump();
        // One known item is pinned by value: the floor's matrix must begin 1, 0, 0, 0, which
        // catches a matrix that is well formed but wrong.
        if (item["mesh"] == "floor210" && item["material"] == "ground") {
            floorFound = true;
            const std::vector<double> m = item["ws_from_os"];
            EXPECT_EQ(std::vector<double>(m.begin(), m.begin() + 4), (std::vector<double>{1, 0, 0, 0})) << item.dump();
        }
    }
    // The value check sits inside a condition, so this fails the test if no item ever matched it.
    EXPECT_TRUE(floorFound) << both[1];

    // Shared materials the earlier shots' updates changed (lamp glows) show with their values now.
    const nlohmann::json& shared = skatePark["sharedMaterials"];
    ASSERT_TRUE(shared.is_array() && !shared.empty()) << both[1];
    bool glowFound = false;
    for (const nlohmann::json& material : shared) {
        EXPECT_TRUE(material["material"].is_string()) << material.dump();
        EXPECT_FALSE(material["changed"].empty()) << material.dump();
        // One material whose changed emissiveLuminance is an array is enough. The loop stops at
        // the first, so a later material can't reset the flag.
        if (material["changed"].contains("emissiveLuminance"))
            glowFound = material["changed"]["emissiveLuminance"].is_array();
        if (glowFound) break;
    }
    EXPECT_TRUE(glowFound) << shared.dump();
}

// Both tools are given the same late time and must refuse with exit status 2 and the same wording.
// A second inspect run then uses time 0 in a folder without assets, so that its refusal concerns
// the assets and not the time.
TEST(InspectFrame, RefusesTimesPastTheEndAsCaptureDoesAndMissingAssets) {
    ScratchDir scratch("velorin-inspect-test");
    ASSERT_FALSE(scratch.path().empty());
    const std::string inspectErr = scratch.path() + "/inspect.txt";
    // The shell sends stderr to a file for reading afterwards; the single quotes keep paths
    // containing spaces in one piece.
    const std::string command = "env -u DISPLAY '" + inspectBinary() + "' frame --at 177001 2>'" + inspectErr + "'";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
    ToolProcess capture({"--at", "177001"}, scratch.path(), scratch.path() + "/capture.txt");
    ASSERT_TRUE(capture.started());
    EXPECT_EQ(capture.waitExit(20000), 2);
    const std::string inspectText = readTextFile(inspectErr);
    const std::string captureText = capture.stderrText();
    // These assertions also ensure that each text has at least 17 characters, since substr throws
    // when its start lies past the end.
    ASSERT_EQ(inspectText.rfind("velorin-inspect: ", 0), 0u) << inspectText;
    ASSERT_EQ(captureText.rfind("velorin-capture: ", 0), 0u) << captureText;
    // Both prefixes, "velorin-inspect: " and "velorin-capture: ", are 17 characters long, so what
    // remains is the message without the tool's name.
    EXPECT_EQ(inspectText.substr(17), captureText.substr(17));
    EXPECT_NE(captureText.find("past the end of the demo"), std::string::npos) << captureText;

    // Run where no assets are, it says where it looked and how to bake them, and loads nothing.
    const std::string noAssets =
        "cd '" + scratch.path() + "' && env -u DISPLAY '" + inspectBinary() + "' frame --at 0 2>'" + inspectErr + "'";
    // The redirection truncates the file, so the text read next belongs to this run alone.
    EXPECT_EQ(WEXITSTATUS(std::system(noAssets.c_str())), 2);
    const std::string missing = readTextFile(inspectErr);
    // The message must give the full path under the working directory, not just the relative asset
    // folder.
    EXPECT_NE(missing.find("no baked assets at " + scratch.path() + "/demos/velorin/assets"), std::string::npos)
        << missing;
    EXPECT_NE(missing.find("velorin-bake --out DIR"), std::string::npos) << missing;
}

}  // namespace velorin
