// velorin-capture --assets: a capture run from another folder, pointed at the baked assets, gives
// the frame a capture from the source tree gives (where the demo finds them by itself).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tool_process.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCaptureTimeoutMs = 900000;
const std::string kAssets = std::string(VELORIN_SOURCE_DIR) + "/demos/velorin/assets";

// One small frame of the street (asphalt, concrete, wood in view), written to `out`.
int captureStreet(const std::string& workDir, const std::string& out, const std::vector<std::string>& extra,
                  const std::string& log, std::string& stderrText) {
    std::vector<std::string> args = {"--size", "96x54", "--quality", "low", "--at", "63000", "--out", out};
    args.insert(args.end(), extra.begin(), extra.end());
    ToolProcess tool(args, workDir, log);
    if (!tool.started()) return -1;
    const int code = tool.waitExit(kCaptureTimeoutMs);
    stderrText = tool.stderrText();
    return code;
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
    ASSERT_EQ(captureStreet(scratch.path() + "/elsewhere", "out", {"--assets", kAssets}, scratch.path() + "/b.txt",
                            log),
              0)
        << log;
    // ...and under a name of its own, as a bake with --out leaves it.
    fs::create_directory_symlink(kAssets, scratch.path() + "/my-assets");
    ASSERT_EQ(captureStreet(scratch.path() + "/elsewhere", "linked", {"--assets=../my-assets"},
                            scratch.path() + "/c.txt", log),
              0)
        << log;

    const std::string reference = readTextFile(scratch.path() + "/root" + frame);
    ASSERT_GT(reference.size(), 1000u);
    EXPECT_TRUE(reference == readTextFile(scratch.path() + "/elsewhere/out" + frame))
        << "the capture with --assets differs from the one in the source tree";
    EXPECT_TRUE(reference == readTextFile(scratch.path() + "/elsewhere/linked" + frame))
        << "the capture with a renamed asset folder differs from the one in the source tree";
    // The scratch root the loading ran from is gone; the assets it linked to are not.
    EXPECT_TRUE(fs::is_regular_file(kAssets + "/textures/asphalt_02_diff_2k.jpg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path() + "/elsewhere"), fs::directory_iterator()), 2);
}
