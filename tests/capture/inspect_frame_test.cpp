// velorin-inspect frame as a user runs it: several times from one load give what separate runs give,
// each draw item is named, and earlier shots' changes to shared materials show.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tool_process.h"

namespace velorin {

namespace {

const std::string kAssets = std::string(VELORIN_SOURCE_DIR) + "/demos/velorin/assets";

std::string inspectBinary() { return std::string(VELORIN_BINARY_DIR) + "/bin/velorin-inspect"; }

std::vector<std::string> inspectFrame(const std::vector<std::string>& times) {
    std::vector<std::string> args = {"env",           "-u",    "DISPLAY",  "-u",   "WAYLAND_DISPLAY",
                                     inspectBinary(), "frame", "--assets", kAssets};
    for (const std::string& t : times) args.insert(args.end(), {"--at", t});
    std::istringstream out(commandOutput(args));
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
}

int count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t p = text.find(piece); p != std::string::npos; p = text.find(piece, p + 1)) ++n;
    return n;
}

}  // namespace

TEST(InspectFrame, SeveralTimesFromOneLoadMatchSeparateRuns) {
    // Out of order and repeated: answered once each, in playback order.
    const std::vector<std::string> both = inspectFrame({"100500", "31500", "100500"});
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].rfind("{\"t\":31500,\"shot\":1,\"scene\":\"lampRow\"", 0), 0u) << both[0];
    EXPECT_EQ(both[1].rfind("{\"t\":100500,\"shot\":5,\"scene\":\"skatePark\"", 0), 0u) << both[1];
    const std::vector<std::string> alone = inspectFrame({"100500"});
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0], both[1]) << "the later time depends on what the earlier one left behind";

    // Every draw item has a mesh, a material and a world matrix of 16 numbers.
    const std::string& skatePark = both[1];
    const std::size_t itemsAt = skatePark.find("\"drawItems\":");
    ASSERT_NE(itemsAt, std::string::npos);
    const int items = std::stoi(skatePark.substr(itemsAt + 12));
    EXPECT_GT(items, 0);
    EXPECT_EQ(count(skatePark, "{\"mesh\":\""), items) << skatePark;
    EXPECT_EQ(count(skatePark, "\"material\":\""), items + count(skatePark, "{\"material\":\"")) << skatePark;
    EXPECT_EQ(count(skatePark, "\"material\":null"), 0) << skatePark;
    EXPECT_EQ(count(skatePark, "\"ws_from_os\":["), items);
    EXPECT_NE(skatePark.find("{\"mesh\":\"floor210\",\"material\":\"ground\",\"ws_from_os\":[1,0,0,0,"),
              std::string::npos)
        << skatePark;

    // Shared materials the earlier shots' updates changed (lamp glows) show with their values now.
    const std::size_t shared = skatePark.find("\"sharedMaterials\":[{\"material\":");
    ASSERT_NE(shared, std::string::npos) << skatePark;
    EXPECT_NE(skatePark.find("\"emissiveLuminance\":[", shared), std::string::npos) << skatePark.substr(shared);
}

TEST(InspectFrame, RefusesTimesPastTheEndAsCaptureDoesAndMissingAssets) {
    ScratchDir scratch("velorin-inspect-test");
    ASSERT_FALSE(scratch.path().empty());
    const std::string inspectErr = scratch.path() + "/inspect.txt";
    const std::string command = "env -u DISPLAY '" + inspectBinary() + "' frame --at 177001 2>'" + inspectErr + "'";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
    ToolProcess capture({"--at", "177001"}, scratch.path(), scratch.path() + "/capture.txt");
    ASSERT_TRUE(capture.started());
    EXPECT_EQ(capture.waitExit(20000), 2);
    const std::string inspectText = readTextFile(inspectErr);
    const std::string captureText = capture.stderrText();
    ASSERT_EQ(inspectText.rfind("velorin-inspect: ", 0), 0u) << inspectText;
    ASSERT_EQ(captureText.rfind("velorin-capture: ", 0), 0u) << captureText;
    EXPECT_EQ(inspectText.substr(17), captureText.substr(17));
    EXPECT_NE(captureText.find("past the end of the demo"), std::string::npos) << captureText;

    // Run where no assets are, it says where it looked and how to bake them, and loads nothing.
    const std::string noAssets =
        "cd '" + scratch.path() + "' && env -u DISPLAY '" + inspectBinary() + "' frame --at 0 2>'" + inspectErr + "'";
    EXPECT_EQ(WEXITSTATUS(std::system(noAssets.c_str())), 2);
    const std::string missing = readTextFile(inspectErr);
    EXPECT_NE(missing.find("no baked assets at " + scratch.path() + "/demos/velorin/assets"), std::string::npos)
        << missing;
    EXPECT_NE(missing.find("velorin-bake --out DIR"), std::string::npos) << missing;
}

}  // namespace velorin
