// velorin-capture --assets: a capture run from another folder, pointed at the baked assets, gives
// the frame a capture from the source tree gives (where the demo finds them by itself). The same
// runs show the progress of a single-frame capture for people, for programs and not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tool_process.h"

namespace velorin {

namespace fs = std::filesystem;

namespace {

constexpr int kCaptureTimeoutMs = 900000;
const std::string kAssets = std::string(VELORIN_SOURCE_DIR) + "/demos/velorin/assets";

// One small frame of the street (asphalt, concrete, wood in view), written to `out`; the tool's
// standard output goes to `log` + ".out".
int captureStreet(const std::string& workDir, const std::string& out, const std::vector<std::string>& extra,
                  const std::string& log, std::string& stderrText) {
    std::vector<std::string> args = {"--size", "96x54", "--quality", "low", "--at", "63000", "--out", out};
    args.insert(args.end(), extra.begin(), extra.end());
    ToolProcess tool(args, workDir, log, nullptr, log + ".out");
    if (!tool.started()) return -1;
    const int code = tool.waitExit(kCaptureTimeoutMs);
    stderrText = tool.stderrText();
    return code;
}

int countOf(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t p = text.find(piece); p != std::string::npos; p = text.find(piece, p + 1)) ++n;
    return n;
}

}  // namespace

TEST(AssetFolder, ACaptureFromAnotherFolderEqualsOneFromTheSourceTree) {
    ScratchDir scratch("velorin-assets-test");
    ASSERT_FALSE(scratch.path().empty());
    const std::string frame = "/frame_063000.png";
    std::string log;
    ASSERT_EQ(captureStreet(VELORIN_SOURCE_DIR, scratch.path() + "/root", {}, scratch.path() + "/a.txt", log), 0)
        << log;

    // The asset folder under its usual path, named from elsewhere...
    fs::create_directories(scratch.path() + "/elsewhere");
    ASSERT_EQ(captureStreet(scratch.path() + "/elsewhere", "out", {"--assets", kAssets, "--progress", "json"},
                            scratch.path() + "/b.txt", log),
              0)
        << log;
    // ...and under a name of its own, as a bake with --out leaves it.
    fs::create_directory_symlink(kAssets, scratch.path() + "/my-assets");
    ASSERT_EQ(captureStreet(scratch.path() + "/elsewhere", "linked", {"--assets=../my-assets", "--quiet"},
                            scratch.path() + "/c.txt", log),
              0)
        << log;
    EXPECT_EQ(log, "") << "--quiet prints nothing but errors";
    EXPECT_EQ(readTextFile(scratch.path() + "/c.txt.out"), "");

    // A single-frame capture shows its loading steps, then its frames: on stderr for people...
    const std::string people = readTextFile(scratch.path() + "/a.txt");
    EXPECT_NE(people.find("loading step 1/75\n"), std::string::npos) << people;
    EXPECT_NE(people.find("loading step 75/75\n"), std::string::npos) << people;
    EXPECT_LT(people.find("loading step 75/75"), people.find("1/1 frames")) << people;
    // ...and one JSON object per line on stdout for programs.
    const std::string json = readTextFile(scratch.path() + "/b.txt.out");
    EXPECT_EQ(countOf(json, "{\"event\":\"loading\",\"step\":"), 75) << json;
    EXPECT_NE(json.find("{\"event\":\"frame\",\"done\":1,\"frames\":1,\"timeMs\":63000,"), std::string::npos) << json;
    EXPECT_NE(json.find("{\"event\":\"done\",\"frames\":1,\"width\":96,\"height\":54,\"output\":\"out\"}\n"),
              std::string::npos)
        << json;
    EXPECT_EQ(countOf(json, "\n"), 77) << json;

    const std::string reference = readTextFile(scratch.path() + "/root" + frame);
    ASSERT_GT(reference.size(), 1000u);
    EXPECT_TRUE(reference == readTextFile(scratch.path() + "/elsewhere/out" + frame))
        << "the capture with --assets differs from the one in the source tree";
    EXPECT_TRUE(reference == readTextFile(scratch.path() + "/elsewhere/linked" + frame))
        << "the capture with a renamed asset folder differs from the one in the source tree";
    // The assets are read where they are: nothing is left beside the two outputs.
    EXPECT_TRUE(fs::is_regular_file(kAssets + "/textures/asphalt_02_diff_2k.jpg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path() + "/elsewhere"), fs::directory_iterator()), 2);
}

}  // namespace velorin
