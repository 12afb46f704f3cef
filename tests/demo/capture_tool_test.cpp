/*
 * Tests the capture tool through a shell command line, by its exit code, its error output and the
 * files it leaves. The fixture provides a scratch folder, runCapture runs the tool with that
 * folder as working directory, and the other helpers inspect what was written there. One test goes
 * through malformed arguments that must leave nothing behind; the other captures a single small
 * frame and searches the JSON report for expected fields.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_directory.h"

namespace velorin {

namespace fs = std::filesystem;

namespace {

// exitCode is -1 when the command could not be started or did not end by a normal exit; real exit
// codes lie between 0 and 255.
struct RunResult {
    int exitCode;
    std::string stderrText;
};

// Runs velorin-capture without a display, as on a headless machine, on the assets the build baked.
RunResult runCapture(const std::string& args, const fs::path& workDir) {
    // args reaches the shell unquoted, so one string can hold several arguments and '' stands for
    // an empty one. Redirections apply from left to right: errors are sent to the pipe first, then
    // standard output alone is dropped. In the reverse order both would be lost.
    const std::string command = "cd '" + workDir.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY '" VELORIN_BINARY_DIR "/bin/velorin-capture' " +
                                args + " --assets '" VELORIN_SOURCE_DIR "/demos/velorin/assets' 2>&1 >/dev/null";
    RunResult result{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pipe)) result.stderrText += buffer;
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Width and height from a PNG's header chunk.
bool pngSize(const fs::path& path, int* width, int* height) {
    // The 8 signature bytes are followed by the length and type of the first chunk, 4 bytes each,
    // so the width is at bytes 16 to 19 and the height at 20 to 23, highest byte first: 0, 0, 0,
    // 64 is 64. A shorter file gives false and leaves the outputs untouched.
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), 24)) return false;
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 0; i < 8; ++i)
        if (header[i] != signature[i]) return false;
    *width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
    *height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
    return true;
}

// The order is unspecified, which is enough here because the callers compare a list of one name or
// only the size.
std::vector<std::string> entriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

class CaptureTool : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works with an empty root_.
    void SetUp() override {
        ASSERT_TRUE(scratch_.ok());
        root_ = scratch_.path();
    }
    ScratchDirectory scratch_{"velorin-capture-test"};
    fs::path root_;
};

}  // namespace

TEST_F(CaptureTool, BadArgumentsGiveOneLineAndExitCodeTwo) {
    // Serves two cases: as the value of --out itself and as the parent of a folder to be created.
    std::ofstream(root_ / "plain_file") << "x";
    // clang-format off
    const char* cases[] = {
        "--size 0x10",      "--size 640",       "--size 640x360x2", "--size axb",   "--quality ultra",
        "--at 177001",      "--at -5",          "--at 10,,20",      "--at 1.5",     "--at",
        "--stereo --bogus", "--out ''",         "--out plain_file", "--report ''",  "--out plain_file/sub",
        "--report nodir/report.json",
    };
    // clang-format on
    for (const char* args : cases) {
        const RunResult run = runCapture(args, root_);
        EXPECT_EQ(run.exitCode, 2) << args << ": " << run.stderrText;
        EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << args << ": " << run.stderrText;
        EXPECT_EQ(run.stderrText.rfind("velorin-capture: ", 0), 0u) << args << ": " << run.stderrText;
    }
    // Nothing but the file the test made: no frames, no temporaries, no report.
    EXPECT_EQ(entriesOf(root_), std::vector<std::string>{"plain_file"});
}

TEST_F(CaptureTool, WritesFramesAndAReportWithoutADisplay) {
    // One frame (a repeated time is captured once): real frames are costly on a software rasteriser.
    const std::string assets = std::string(" --assets ") + VELORIN_SOURCE_DIR + "/demos/velorin/assets";
    const RunResult run =
        runCapture(("--size 64x36 --quality low --at 0,0 --out frames --report report.json" + assets).c_str(), root_);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    for (const char* name : {"frame_000000.png"}) {
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(root_ / "frames" / name, &w, &h)) << name;
        EXPECT_EQ(w, 64);
        EXPECT_EQ(h, 36);
    }
    EXPECT_EQ(entriesOf(root_ / "frames").size(), 1u) << "temporary files or repeated frames were left behind";

    std::ifstream in(root_ / "report.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    std::size_t steps = 0;
    // Each search starts one character past the previous hit, so every occurrence is counted once.
    for (std::size_t p = json.find("\"step\": "); p != std::string::npos; p = json.find("\"step\": ", p + 1)) ++steps;
    EXPECT_EQ(steps, 75u) << json;
    EXPECT_NE(json.find("{\"step\": 75, \"what\": \"scene contents and scene graph\""), std::string::npos);
    EXPECT_NE(json.find("{\"timeMs\": 0, \"renderMs\": "), std::string::npos) << json;
    EXPECT_NE(json.find("\"quality\": \"low\""), std::string::npos);
    EXPECT_NE(json.find("\"size\": [64, 36]"), std::string::npos);
    // The pace of the capture: one frame over a positive wall time.
    const std::size_t pace = json.find("\"capture\": {\"frames\": 1, \"wallMs\": ");
    ASSERT_NE(pace, std::string::npos) << json;
    // Searched from the capture object onwards, so an earlier field of the same name would not be
    // taken.
    const std::size_t fps = json.find("\"framesPerSecond\": ", pace);
    ASSERT_NE(fps, std::string::npos) << json;
    // 19 is the length of the key with its quotes, colon and space, so stod starts at the number
    // itself.
    EXPECT_GT(std::stod(json.substr(fps + 19)), 0.0) << json;
}

}  // namespace velorin
