/*
 * Runs the built velorin-capture program as a child process and judges it from outside, by its
 * exit code, its error output and the files it leaves. Each test gets a scratch directory that is
 * also the child's working directory, so relative paths in the arguments land there. One test
 * feeds arguments that must be refused and then checks that the directory is unchanged. The other
 * captures one small frame and reads the PNG and the JSON report back.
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
#include "support/json_value.h"

namespace velorin {

namespace fs = std::filesystem;

namespace {

// An exitCode of -1 means no exit code was obtained: the pipe did not open, or the shell did not
// end by exiting.
struct RunResult {
    int exitCode;
    std::string stderrText;
};

// Runs velorin-capture without a display, as on a headless machine, on the assets the build baked.
RunResult runCapture(const std::string& args, const fs::path& workDir) {
    // The order of the redirections matters: stderr is first pointed at the pipe, then stdout
    // alone is discarded. Swapped, both would go to /dev/null and stderrText would stay empty.
    const std::string command = "cd '" + workDir.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY '" VELORIN_BINARY_DIR "/bin/velorin-capture' " +
                                args + " --assets '" VELORIN_SOURCE_DIR "/demos/velorin/assets' 2>&1 >/dev/null";
    RunResult result{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pipe)) result.stderrText += buffer;
    // Closing the pipe waits for the shell and yields its wait status, not an exit code;
    // WEXITSTATUS has a meaning only when WIFEXITED holds.
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Width and height from a PNG's header chunk.
bool pngSize(const fs::path& path, int* width, int* height) {
    std::ifstream in(path, std::ios::binary);
    // The 24 bytes are the 8-byte signature, the first chunk's 4-byte length and 4-byte type, then
    // width at byte 16 and height at byte 20, both big-endian: 0 0 0 64 reads as 64. A missing or
    // shorter file fails the read and leaves the outputs untouched.
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), 24)) return false;
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 0; i < 8; ++i)
        if (header[i] != signature[i]) return false;
    *width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
    *height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
    return true;
}

// The iterator gives no fixed order, so compare the result with a list only when at most one entry
// is expected, as here; otherwise sort it first.
std::vector<std::string> entriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

class CaptureTool : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.ok());
        root_ = scratch_.path();
    }
    ScratchDirectory scratch_{"velorin-capture-test"};
    fs::path root_;
};

}  // namespace

TEST_F(CaptureTool, BadArgumentsGiveOneLineAndExitCodeTwo) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // first run. It stands in the way where an argument names it as the output directory or as a
    // parent of one.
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
        // All cases share one directory, so anything a single run leaves behind shows up in the
        // check after the loop.
        const RunResult run = runCapture(args, root_);
        EXPECT_EQ(run.exitCode, 2) << args << ": " << run.stderrText;
        EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << args << ": " << run.stderrText;
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a starts-with test.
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
    // Stops here on failure, since everything below reads files that a failed run may not have
    // written.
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
    JsonValue report;
    std::size_t errorAt = 0;
    ASSERT_TRUE(parseJson(text.str(), report, &errorAt)) << "not JSON at " << errorAt << ":\n" << text.str();
    const std::vector<JsonValue>& steps = report["loading"]["steps"].items;
    // Must be an ASSERT: the index 74 below relies on this size.
    ASSERT_EQ(steps.size(), 75u) << text.str();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Steps are numbered from 1, so entry 0 holds step 1 and entry 74 holds step 75.
        EXPECT_EQ(steps[i]["step"].number, static_cast<double>(i + 1));
        EXPECT_EQ(steps[i]["ms"].kind, JsonValue::Kind::Number) << i;
        EXPECT_GE(steps[i]["ms"].number, 0.0) << i;
    }
    EXPECT_EQ(steps[74]["what"].text, "scene contents and scene graph");
    // The two requests for time 0 render one frame.
    const std::vector<JsonValue>& frames = report["frames"].items;
    ASSERT_EQ(frames.size(), 1u) << text.str();
    EXPECT_EQ(frames[0]["timeMs"].number, 0.0);
    EXPECT_GT(frames[0]["renderMs"].number, 0.0);
    EXPECT_EQ(frames[0]["file"].text, "frame_000000.png");
    EXPECT_EQ(report["quality"].text, "low");
    ASSERT_EQ(report["size"].items.size(), 2u);
    EXPECT_EQ(report["size"].items[0].number, 64.0);
    EXPECT_EQ(report["size"].items[1].number, 36.0);
    // The pace of the capture: one frame over a positive wall time.
    const JsonValue& pace = report["capture"];
    EXPECT_EQ(pace["frames"].number, 1.0) << text.str();
    EXPECT_GT(pace["wallMs"].number, 0.0) << text.str();
    EXPECT_GT(pace["framesPerSecond"].number, 0.0) << text.str();
    EXPECT_GT(pace["meanRenderMs"].number, 0.0) << text.str();
}

}  // namespace velorin
