// velorin-capture --video / --frames as a user runs it: refusals before loading, an interrupted
// capture that still leaves a playable video with its sound, and chunks that join without a seam.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tool_process.h"
#include "video_plan.h"

namespace velorin {

namespace fs = std::filesystem;

namespace {

// Refusals come before the demo loads; the demo's load alone takes minutes on a software renderer.
constexpr int kRefusalTimeoutMs = 20000;
// Fifteen minutes, for runs that do load and render the demo: the chunk test waits this long for
// an exit, the interrupt test for its first three frames.
constexpr int kCaptureTimeoutMs = 900000;

// Sorted because directory iteration has no defined order and the tests compare the result with a
// whole list.
std::vector<std::string> entriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Names with a leading dot are not counted as frames. With the error code a folder that does not
// exist yet is an empty range and gives 0, so a test can poll before the tool has created it.
int pngCount(const fs::path& dir) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".png" && e.path().filename().string()[0] != '.') ++n;
    return n;
}

// ffprobe's "key=value" lines for the streams of `file`, frames counted by decoding.
std::string probeStreams(const std::string& file) {
    // Without the section wrappers, stream and format fields follow one another as plain lines.
    // The duration is asked of the format only, so it cannot be confused with that of a single
    // stream.
    return commandOutput({"ffprobe", "-v", "error", "-count_frames", "-show_entries",
                          "stream=codec_type,codec_name,width,height,pix_fmt,nb_read_frames:format=duration", "-of",
                          "default=noprint_wrappers=1", file});
}

// The key must start the line and the first match wins: from "codec_type=video" and "width=66" the
// key "width" gives "66". An absent key gives an empty string, which atof turns into 0.
std::string valueOf(const std::string& probe, const std::string& key) {
    std::istringstream lines(probe);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "";
}

}  // namespace

TEST(VideoCapture, RefusesBeforeLoadingWithOneLineAndExitCodeTwo) {
    ScratchDir scratch("velorin-video-test");
    ASSERT_FALSE(scratch.path().empty());
    const std::string root = scratch.path();
    std::ofstream(root + "/plain_file") << "x";
    std::ofstream(root + "/taken.mp4") << "an earlier video";
    fs::create_directories(root + "/earlier");
    std::ofstream(root + "/earlier/000012.png") << "an earlier frame";
    std::ofstream(root + "/earlier/notes.txt") << "not a frame";
    fs::create_directories(root + "/shots");
    std::ofstream(root + "/shots/frame_001000.png") << "an earlier single frame";
    fs::create_directories(root + "/partial_assets/textures");
    // An ffmpeg that knows only H.264, as some builds do.
    const std::string fakeBin = root + "/fakebin";
    fs::create_directories(fakeBin);
    std::ofstream(fakeBin + "/ffmpeg")
        << "#!/bin/sh\necho ' V....D libx264   libx264 H.264'\necho ' A..... aac   AAC'\n";
    fs::permissions(fakeBin + "/ffmpeg", fs::perms::owner_all);
    const std::string fakePath = fakeBin + ":/usr/bin:/bin";
    struct Case {
        std::vector<std::string> args;
        const char* path;  // PATH of the tool, null for the test's own
        const char* mentions;
        bool withAssets = true;
    };
    const std::string emptyBin = root + "/emptybin";
    fs::create_directories(emptyBin);
    const Case cases[] = {
        {{"--video", "out.mp4", "--fps", "30"}, emptyBin.c_str(), "ffmpeg"},
        {{"--video", "missing/out.mp4", "--fps", "30"}, nullptr, "missing/out.mp4"},
        {{"--video", "plain_file/out.mp4", "--fps", "30"}, nullptr, "plain_file/out.mp4"},
        {{"--video", "emptybin", "--fps", "30"}, nullptr, "emptybin"},
        {{"--frames", "plain_file", "--fps", "30"}, nullptr, "plain_file"},
        {{"--video", "out.mp4", "--fps", "30", "--from", "170000", "--to", "177001"}, nullptr, "177001"},
        {{"--video", "out.mp4", "--fps", "30", "--from", "9000", "--to", "9000"}, nullptr, "9000"},
        {{"--video", "out.mp4"}, nullptr, "--fps"},
        // An unknown container is refused by its extension, not after rendering by ffmpeg.
        {{"--video", "out.xyz", "--fps", "30"}, nullptr, "unknown container '.xyz'"},
        {{"--video", "out.webm", "--fps", "30"}, nullptr, "h264 does not go into .webm"},
        // --check refuses exactly what a capture refuses.
        {{"--check", "--video", "out.webm", "--fps", "30", "--codec", "ffv1"}, nullptr, "ffv1 does not go into .webm"},
        {{"--check", "--video", "taken.mp4", "--fps", "30"}, nullptr, "'taken.mp4' already exists (--overwrite"},
        {{"--video", "out.mp4", "--fps", "30", "--codec", "h265"}, fakePath.c_str(), "no libx265 encoder"},
        // Earlier work is not replaced without --overwrite.
        {{"--video", "taken.mp4", "--fps", "30"}, nullptr, "'taken.mp4' already exists (--overwrite"},
        {{"--frames", "earlier", "--fps", "30"}, nullptr, "holds earlier frames (000012.png)"},
        {{"--at", "1000", "--out", "shots"}, nullptr, "frame_001000.png' already exists"},
        {{"--at", "0", "--report", "plain_file"}, nullptr, "'plain_file' already exists"},
        // Assets: the folder tried and how to bake them.
        {{"--at", "0", "--out", "new"}, nullptr, "/demos/velorin/assets' does not exist", false},
        {{"--at", "0", "--assets", "partial_assets"}, nullptr, "asphalt_02_diff_2k.jpg' does not exist", false},
        {{"--at", "0", "--assets", "nowhere"}, nullptr, "velorin-bake --out DIR", false},
    };
    ScratchDir logs("velorin-video-test-log");
    const std::string assets = std::string(VELORIN_SOURCE_DIR) + "/demos/velorin/assets";
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        if (c.withAssets) args.insert(args.end(), {"--assets", assets});
        std::string joined;
        for (const std::string& a : args) joined += a + " ";
        ToolProcess tool(args, root, logs.path() + "/stderr.txt", c.path);
        ASSERT_TRUE(tool.started());
        EXPECT_EQ(tool.waitExit(kRefusalTimeoutMs), 2) << joined << tool.stderrText();
        const std::string text = tool.stderrText();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << joined << text;
        EXPECT_EQ(text.rfind("velorin-capture: ", 0), 0u) << joined << text;
        EXPECT_NE(text.find(c.mentions), std::string::npos) << joined << text;
        EXPECT_EQ(text.find("loading"), std::string::npos) << joined << text;
    }
    EXPECT_EQ(entriesOf(root), (std::vector<std::string>{"earlier", "emptybin", "fakebin", "partial_assets",
                                                         "plain_file", "shots", "taken.mp4"}))
        << "a refused capture left files behind";
    EXPECT_EQ(entriesOf(root + "/earlier"), (std::vector<std::string>{"000012.png", "notes.txt"}));
    EXPECT_EQ(readTextFile(root + "/taken.mp4"), "an earlier video");
}

// The counterpart of the refusals: valid requests with --check added must exit with 0, print no
// errors and leave the folder as it was. The join request names a.mkv and b.mkv, which are not
// created here, so the check has to pass without them.
TEST(VideoCapture, CheckAcceptsARequestWithoutLoadingOrWriting) {
    ScratchDir scratch("velorin-check-test");
    ASSERT_FALSE(scratch.path().empty());
    const std::string root = scratch.path();
    std::ofstream(root + "/taken.mkv") << "an earlier chunk";
    const std::string assets = std::string(VELORIN_SOURCE_DIR) + "/demos/velorin/assets";
    const std::vector<std::vector<std::string>> requests = {
        {"--video", "chunk.mkv", "--codec", "ffv1", "--fps", "30", "--frame-range", "0-29"},
        {"--video", "taken.mkv", "--codec", "ffv1", "--fps", "30", "--frame-range", "30-59", "--overwrite"},
        {"--video", "whole.mp4", "--fps", "30000/1001", "--from", "24000", "--to", "39000", "--report", "r.json"},
        {"--video", "whole.mkv", "--join", "a.mkv", "--join", "b.mkv"},
        {"--at", "12000", "--out", "."},
    };
    ScratchDir logs("velorin-check-test-log");
    for (const std::vector<std::string>& request : requests) {
        std::vector<std::string> args = request;
        args.insert(args.end(), {"--check", "--assets", assets});
        std::string joined;
        for (const std::string& a : args) joined += a + " ";
        ToolProcess tool(args, root, logs.path() + "/stderr.txt");
        ASSERT_TRUE(tool.started());
        EXPECT_EQ(tool.waitExit(kRefusalTimeoutMs), 0) << joined << tool.stderrText();
        EXPECT_EQ(tool.stderrText(), "") << joined;
    }
    EXPECT_EQ(entriesOf(root), std::vector<std::string>{"taken.mkv"}) << "a checked request wrote files";
    // --overwrite allows this file to be replaced, but a check must not carry that out, so the old
    // text has to survive.
    EXPECT_EQ(readTextFile(root + "/taken.mkv"), "an earlier chunk");
}

// Interrupts a capture of 100 frames once at least three are on disk, then holds the outputs
// against each other: the number of PNG files left gives the frame count and the length expected
// of the video. The spaces and quotes in the video's name must come through unchanged.
TEST(VideoCapture, InterruptedCaptureLeavesAPlayableVideoWithSoundOfWhatWasRendered) {
    if (findExecutable("ffmpeg").empty() || findExecutable("ffprobe").empty()) GTEST_SKIP() << "no ffmpeg";
    ScratchDir scratch("velorin-video-test");
    ASSERT_FALSE(scratch.path().empty());
    // Run where the demo's assets are, so the soundtrack is there to mux.
    const std::string video = scratch.path() + "/clip of 'the' bridge.mp4";
    const std::string frames = scratch.path() + "/frames";
    // 10 fps from 10 s: 100 frames, far more than the test waits for.
    ToolProcess tool({"--video", video, "--frames", frames, "--fps", "10", "--from", "10000", "--to", "20000", "--size",
                      "65x37", "--quality", "low"},
                     VELORIN_SOURCE_DIR, scratch.path() + "/stderr.txt");
    ASSERT_TRUE(tool.started());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCaptureTimeoutMs);
    // waitExit(0) polls without sleeping and gives -1 while the tool runs. The loop therefore also
    // ends when the tool exits early, and the assertion below shows its error text at once instead
    // of after the full timeout.
    while (pngCount(frames) < 3 && std::chrono::steady_clock::now() < deadline && tool.waitExit(0) == -1)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_GE(pngCount(frames), 3) << tool.stderrText();
    tool.signal(SIGINT);
    // 130 is 128 plus 2, the number of SIGINT. Returned as an exit code it shows that the tool
    // handled the signal and ended by itself; being killed by it would give -2.
    const int code = tool.waitExit(120000);
    const std::string log = tool.stderrText();
    EXPECT_EQ(code, 130) << log;
    EXPECT_NE(log.find("interrupted after"), std::string::npos) << log;
    EXPECT_NE(log.find("65x37 is padded to 66x38 in the video (yuv420p"), std::string::npos) << log;

    // Counted after the exit, because more frames may be written between the signal and the end.
    // Fewer than 100 shows that the capture was cut short.
    const int written = pngCount(frames);
    EXPECT_LT(written, 100);
    // Frames are numbered from demo time 0: 10 s at 10 fps is frame 100.
    EXPECT_TRUE(fs::exists(frames + "/000100.png"));
    // The last name follows from the count: with 5 files it is 100 + 5 - 1 = 104, so 000104.png
    // must exist.
    EXPECT_TRUE(fs::exists(frames + "/" + [&] {
        char name[32];
        std::snprintf(name, sizeof(name), "%06d.png", 100 + written - 1);
        return std::string(name);
    }()));
    // Only the finished video is left: no partial encoder output beside it.
    EXPECT_EQ(entriesOf(scratch.path()),
              (std::vector<std::string>{"clip of 'the' bridge.mp4", "frames", "stderr.txt"}));

    const std::string probe = probeStreams(video);
    EXPECT_NE(probe.find("codec_type=video"), std::string::npos) << probe;
    EXPECT_NE(probe.find("codec_name=h264"), std::string::npos) << probe;
    EXPECT_NE(probe.find("pix_fmt=yuv420p"), std::string::npos) << probe;
    EXPECT_NE(probe.find("codec_type=audio"), std::string::npos) << probe;
    // Odd sides are padded to even ones for 4:2:0.
    EXPECT_EQ(valueOf(probe, "width"), "66") << probe;
    EXPECT_EQ(valueOf(probe, "height"), "38") << probe;
    // Every frame piped is in the video, and the sound ends with the last of them.
    EXPECT_EQ(valueOf(probe, "nb_read_frames"), std::to_string(written)) << probe;
    const double duration = std::atof(valueOf(probe, "duration").c_str());
    // With 5 frames at 10 fps the expected length is 0.5 s; the tolerance is one and a half
    // frames.
    EXPECT_NEAR(duration, written / 10.0, 0.15) << probe;
}

namespace {

// ffmpeg's per-frame hashes of the decoded video stream (or another), without the header comments.
std::string frameHashes(const std::string& file, const char* stream = "0:v") {
    std::istringstream lines(
        commandOutput({"ffmpeg", "-v", "error", "-i", file, "-map", stream, "-f", "framemd5", "-"}));
    std::string hashes;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#') hashes += line + "\n";
    return hashes;
}

}  // namespace

// FFV1 is lossless, so decoded frames can be compared exactly. The chunks must be captured before
// the join that reads them, and the join must be the last of the four runs, because the stdout
// file is truncated by each run and its summary is checked afterwards.
TEST(VideoCapture, TwoChunksJoinedEqualOneUninterruptedCaptureFrameForFrame) {
    if (findExecutable("ffmpeg").empty() || findExecutable("ffprobe").empty()) GTEST_SKIP() << "no ffmpeg";
    ScratchDir scratch("velorin-chunk-test");
    ASSERT_FALSE(scratch.path().empty());
    // --assets and its value must stay the last two elements: for a join, the lambda below passes
    // on only those.
    const std::vector<std::string> common = {
        "--size", "64x36", "--quality", "low",      "--codec",
        "ffv1",   "--fps", "10",        "--assets", std::string(VELORIN_SOURCE_DIR) + "/demos/velorin/assets"};
    // Returns success instead of asserting, because gtest's ASSERT macros return nothing and
    // cannot stand in a function with a result. The caller's ASSERT_TRUE then stops the test, so
    // no later run works on a chunk that was not made.
    const auto capture = [&](std::vector<std::string> args) {
        if (args[0] != "--join")
            args.insert(args.end(), common.begin(), common.end());
        else
            args.insert(args.end(), common.end() - 2, common.end());
        ToolProcess tool(args, scratch.path(), scratch.path() + "/stderr.txt", nullptr, scratch.path() + "/stdout.txt");
        const int code = tool.started() ? tool.waitExit(kCaptureTimeoutMs) : -1;
        EXPECT_EQ(code, 0) << tool.stderrText();
        return code == 0;
    };
    // Frames 100 to 107 (10.0 to 10.7 s) in one go, and as two chunks cut between frames 102 and 103.
    ASSERT_TRUE(capture({"--video", "whole.mkv", "--from", "10000", "--to", "10800", "--no-audio"}));
    ASSERT_TRUE(capture({"--video", "a.mkv", "--frame-range", "100-102"}));
    ASSERT_TRUE(capture({"--video", "b.mkv", "--frame-range", "103-107"}));
    ASSERT_TRUE(capture({"--join", "a.mkv", "--join", "b.mkv", "--video", "joined.mkv"}));
    // Its summary reaches a log file too (stdout fully buffered, as in a batch job).
    EXPECT_EQ(readTextFile(scratch.path() + "/stdout.txt"),
              "velorin-capture: 2 chunk(s), frames 100 to 107 at 10 fps, joined into joined.mkv\n");

    const std::string whole = frameHashes(scratch.path() + "/whole.mkv");
    // 10.0 s to 10.8 s at 10 fps is 8 frames, as the frame at --to itself is not taken. This count
    // also keeps the comparison below from passing on two empty texts.
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 8) << whole;
    EXPECT_EQ(frameHashes(scratch.path() + "/joined.mkv"), whole);

    // The chunks are silent; the joined video has the sound of the whole span, once.
    EXPECT_EQ(probeStreams(scratch.path() + "/a.mkv").find("codec_type=audio"), std::string::npos);
    const std::string joined = probeStreams(scratch.path() + "/joined.mkv");
    EXPECT_NE(joined.find("codec_type=audio"), std::string::npos) << joined;
    // 8 frames at 10 fps last 0.8 s, with one frame of tolerance. The duration is that of the
    // whole file, so sound running on well past the picture would show here.
    EXPECT_NEAR(std::atof(valueOf(joined, "duration").c_str()), 0.8, 0.1) << joined;

    // A chunk that does not follow is refused before anything is written.
    ToolProcess gap({"--join", "b.mkv", "--join", "a.mkv", "--video", "wrong.mkv", "--no-audio"}, scratch.path(),
                    scratch.path() + "/stderr.txt");
    ASSERT_TRUE(gap.started());
    EXPECT_EQ(gap.waitExit(kRefusalTimeoutMs), 2) << gap.stderrText();
    // In this order b.mkv, frames 103 to 107, comes first, so the next chunk would have to start
    // at 108, while a.mkv starts at 100.
    EXPECT_NE(gap.stderrText().find("'a.mkv' starts at frame 100, but 'b.mkv' ends before frame 108"),
              std::string::npos)
        << gap.stderrText();
    EXPECT_FALSE(fs::exists(scratch.path() + "/wrong.mkv"));
}

// Past a few dozen chunks the join puts runs of them together side by side first, then the runs:
// the frames still sit where one uninterrupted video has them (60 fps, where rounded chunk ends
// would show), none lost, none doubled, and the working files go.
TEST(VideoCapture, ManyChunksJoinedInRunsEqualOneVideoFrameForFrame) {
    if (findExecutable("ffmpeg").empty() || findExecutable("ffprobe").empty()) GTEST_SKIP() << "no ffmpeg";
    ScratchDir scratch("velorin-runs-test");
    ASSERT_FALSE(scratch.path().empty());
    const std::string dir = scratch.path();
    // Frames 500.. of a test pattern, cut into 37 chunks of one to three frames, written as the
    // capture writes chunks (its tags); the whole span encoded once to compare with.
    const auto encode = [&](int64_t first, int64_t frames, const std::string& file) {
        const std::string pattern = "testsrc2=size=64x36:rate=60,trim=start_frame=" + std::to_string(first - 500) +
                                    ":end_frame=" + std::to_string(first - 500 + frames) + ",setpts=PTS-STARTPTS";
        commandOutput({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", pattern, "-c:v", "ffv1", "-metadata",
                       "velorin_first_frame=" + std::to_string(first), "-metadata",
                       "velorin_frames=" + std::to_string(frames), "-metadata", "velorin_rate=60", file});
    };
    std::vector<std::string> args = {"--video", "joined.mkv", "--no-audio"};
    int64_t next = 500;
    for (int i = 0; i < 37; ++i) {
        const int64_t frames = 1 + i % 3;
        const std::string name = "c" + std::to_string(i) + ".mkv";
        encode(next, frames, dir + "/" + name);
        args.insert(args.end(), {"--join", name});
        next += frames;
    }
    encode(500, next - 500, dir + "/whole.mkv");
    ToolProcess join(args, dir, dir + "/stderr.txt", nullptr, dir + "/stdout.txt");
    ASSERT_TRUE(join.started());
    ASSERT_EQ(join.waitExit(kCaptureTimeoutMs), 0) << join.stderrText();
    EXPECT_EQ(readTextFile(dir + "/stdout.txt"), "velorin-capture: 37 chunk(s), frames 500 to " +
                                                     std::to_string(next - 1) + " at 60 fps, joined into joined.mkv\n");

    // The same pictures at the same times (the hashes carry each frame's time stamp).
    const std::string whole = frameHashes(dir + "/whole.mkv");
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), next - 500) << whole;
    EXPECT_EQ(frameHashes(dir + "/joined.mkv"), whole);
    for (const std::string& name : entriesOf(dir)) EXPECT_NE(name[0], '.') << "left behind: " << name;
}

}  // namespace velorin

namespace velorin {

namespace {

// Every file of a folder with its bytes, by name.
std::vector<std::pair<std::string, std::string>> filesOf(const fs::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : entriesOf(dir)) files.emplace_back(name, readTextFile((dir / name).string()));
    return files;
}

}  // namespace

// --jobs renders in several processes and joins their work: the same frames, PNG files and sound
// as one process, across a cut (the later chunks start from the updates the earlier shot made).
TEST(VideoCapture, JobsGiveTheFramesFilesAndSoundOfOneProcess) {
    if (findExecutable("ffmpeg").empty() || findExecutable("ffprobe").empty()) GTEST_SKIP() << "no ffmpeg";
    ScratchDir scratch("velorin-jobs-test");
    ASSERT_FALSE(scratch.path().empty());
    const std::vector<std::string> common = {
        "--size", "64x36", "--quality", "low", "--assets", std::string(VELORIN_SOURCE_DIR) + "/demos/velorin/assets"};
    const auto capture = [&](std::vector<std::string> args) {
        args.insert(args.end(), common.begin(), common.end());
        ToolProcess tool(args, scratch.path(), scratch.path() + "/stderr.txt", nullptr, scratch.path() + "/stdout.txt");
        const int code = tool.started() ? tool.waitExit(kCaptureTimeoutMs) : -1;
        EXPECT_EQ(code, 0) << tool.stderrText();
        return code == 0 ? readTextFile(scratch.path() + "/stdout.txt") : std::string();
    };
    // 60 fps: frame times that Matroska's milliseconds round, so chunk after chunk must not drift.
    const std::vector<std::string> sequence = {"--codec", "ffv1", "--fps", "60", "--from", "38000", "--to", "40000"};
    const auto with = [&sequence](std::vector<std::string> args) {
        args.insert(args.end(), sequence.begin(), sequence.end());
        return args;
    };
    fs::create_directories(scratch.path() + "/one");
    fs::create_directories(scratch.path() + "/three");
    ASSERT_FALSE(capture(with({"--video", "one.mkv", "--frames", "one"})).empty());
    const std::string summary = capture(with({"--video", "three.mkv", "--frames", "three", "--jobs", "3"}));
    EXPECT_NE(summary.find("120 frame(s) of 64x36 at 60 fps written to three.mkv by 3 processes"), std::string::npos)
        << summary;

    const std::string frames = frameHashes(scratch.path() + "/one.mkv", "0:v");
    EXPECT_EQ(std::count(frames.begin(), frames.end(), '\n'), 120) << frames;
    EXPECT_EQ(frameHashes(scratch.path() + "/three.mkv", "0:v"), frames);
    const std::string sound = frameHashes(scratch.path() + "/one.mkv", "0:a");
    EXPECT_FALSE(sound.empty());
    EXPECT_EQ(frameHashes(scratch.path() + "/three.mkv", "0:a"), sound);
    EXPECT_EQ(filesOf(scratch.path() + "/three"), filesOf(scratch.path() + "/one"));
    // The chunks were working files only.
    EXPECT_EQ(entriesOf(scratch.path()),
              (std::vector<std::string>{"one", "one.mkv", "stderr.txt", "stdout.txt", "three", "three.mkv"}));

    // Single frames dealt out over two processes are the files one process writes.
    fs::create_directories(scratch.path() + "/at1");
    fs::create_directories(scratch.path() + "/at2");
    ASSERT_FALSE(capture({"--at", "38000,38900,39000,39500", "--out", "at1"}).empty());
    ASSERT_FALSE(capture({"--at", "38000,38900,39000,39500", "--out", "at2", "--jobs", "2"}).empty());
    EXPECT_EQ(filesOf(scratch.path() + "/at2"), filesOf(scratch.path() + "/at1"));
    EXPECT_EQ(filesOf(scratch.path() + "/at1").size(), std::size_t{4});
}

// A process of --jobs killed mid-render (as the kernel kills one when memory runs out): its chunk
// goes to another process and the video still equals one process's.
TEST(VideoCapture, JobsCarryOnWhenTheKernelKillsAProcess) {
    if (findExecutable("ffmpeg").empty() || findExecutable("ffprobe").empty()) GTEST_SKIP() << "no ffmpeg";
    ScratchDir scratch("velorin-jobs-kill-test");
    ASSERT_FALSE(scratch.path().empty());
    std::vector<std::string> args = {
        "--size", "64x36", "--quality",  "low",      "--codec",
        "ffv1",   "--fps", "60",         "--from",   "38000",
        "--to",   "48000", "--no-audio", "--assets", std::string(VELORIN_SOURCE_DIR) + "/demos/velorin/assets"};
    // 600 frames: the runner shows frames only once every process has loaded, and the first ones to
    // load take the shares of the others meanwhile; fewer frames could all be done by then.
    {
        std::vector<std::string> one = args;
        one.insert(one.end(), {"--video", "one.mkv"});
        ToolProcess tool(one, scratch.path(), scratch.path() + "/one.txt");
        ASSERT_TRUE(tool.started());
        ASSERT_EQ(tool.waitExit(kCaptureTimeoutMs), 0) << tool.stderrText();
    }
    args.insert(args.end(), {"--video", "three.mkv", "--jobs", "3", "--progress", "json"});
    ToolProcess tool(args, scratch.path(), scratch.path() + "/stderr.txt", nullptr, scratch.path() + "/events.txt");
    ASSERT_TRUE(tool.started());
    // Once frames are coming, one of its processes dies.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCaptureTimeoutMs);
    while (readTextFile(scratch.path() + "/events.txt").find("\"event\":\"frame\"") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string pid = std::to_string(tool.pid());
    std::istringstream children(readTextFile("/proc/" + pid + "/task/" + pid + "/children"));
    pid_t victim = 0;
    children >> victim;
    ASSERT_GT(victim, 0);
    // Still rendering, not a process that has ended (a zombie takes the signal as well).
    const std::string stat = readTextFile("/proc/" + std::to_string(victim) + "/stat");
    ASSERT_EQ(stat.find(") Z "), std::string::npos) << stat;
    ASSERT_EQ(kill(victim, SIGKILL), 0);
    ASSERT_EQ(tool.waitExit(kCaptureTimeoutMs), 0) << tool.stderrText();
    EXPECT_NE(tool.stderrText().find("was killed by signal 9"), std::string::npos) << tool.stderrText();
    EXPECT_EQ(frameHashes(scratch.path() + "/three.mkv"), frameHashes(scratch.path() + "/one.mkv"));
}

}  // namespace velorin

namespace velorin {

namespace {

// The lines of `path` (a child's stdout) that have `what` in them, as they are now.
std::vector<std::string> linesWith(const std::string& path, const std::string& what) {
    std::vector<std::string> found;
    std::istringstream lines(readTextFile(path));
    for (std::string line; std::getline(lines, line);)
        if (line.find(what) != std::string::npos) found.push_back(line);
    return found;
}

// Waits until `path` has `count` lines with `what` in them; the last of them, or "" after the timeout.
std::string awaitLine(const std::string& path, const std::string& what, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCaptureTimeoutMs);
    for (;;) {
        const std::vector<std::string> found = linesWith(path, what);
        if (found.size() >= count) return found[count - 1];
        if (std::chrono::steady_clock::now() >= deadline) return "";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

long fieldOf(const std::string& line, const std::string& name) {
    const std::size_t at = line.find("\"" + name + "\":");
    return at == std::string::npos ? -1 : std::atol(line.c_str() + at + name.size() + 3);
}

// The frames' checksums alone, without the time stamps each chunk file starts again at 0.
std::string pictureHashes(const std::string& file) {
    std::istringstream lines(frameHashes(file));
    std::string hashes;
    for (std::string line; std::getline(lines, line);) hashes += line.substr(line.rfind(',') + 1) + "\n";
    return hashes;
}

}  // namespace

// The process side of --jobs as the runner drives it: a chunk's end moved nearer before it starts
// and while it renders, an answer to a request that comes after the chunk ended, and the chunks as
// written (fewer frames than asked) hold exactly the frames of one uninterrupted capture.
TEST(VideoCapture, ChunkWorkerEndsAChunkWhereTheRunnerMovesItsEnd) {
    if (findExecutable("ffmpeg").empty()) GTEST_SKIP() << "no ffmpeg";
    ScratchDir scratch("velorin-chunk-worker-test");
    ASSERT_FALSE(scratch.path().empty());
    std::vector<std::string> args = {
        "--size",     "64x36",       "--quality", "low",
        "--codec",    "ffv1",        "--fps",     "60",
        "--no-audio", "--overwrite", "--assets",  std::string(VELORIN_SOURCE_DIR) + "/demos/velorin/assets"};
    {
        std::vector<std::string> one = args;
        one.insert(one.end(), {"--frame-range", "2280-2519", "--video", "one.mkv"});
        ToolProcess tool(one, scratch.path(), scratch.path() + "/one.txt");
        ASSERT_TRUE(tool.started());
        ASSERT_EQ(tool.waitExit(kCaptureTimeoutMs), 0) << tool.stderrText();
    }
    args.insert(args.end(), {"--chunk-worker", "--video", "chunk.mkv", "--progress", "json"});
    const std::string events = scratch.path() + "/events.txt";
    ToolLaunch launch;
    launch.args = args;
    launch.workDir = scratch.path();
    launch.stderrPath = scratch.path() + "/stderr.txt";
    launch.stdoutPath = events;
    launch.inputPipe = true;
    ToolProcess worker(launch);
    ASSERT_TRUE(worker.started());
    ASSERT_FALSE(awaitLine(events, "\"event\":\"next\"", 1).empty()) << worker.stderrText();

    // Moved before it started: it ends exactly there.
    ASSERT_TRUE(worker.writeInput("2280 2519 a.mkv\nend 2290\n"));
    const std::string first = awaitLine(events, "\"event\":\"end\"", 1);
    EXPECT_EQ(fieldOf(first, "first"), 2280) << first;
    EXPECT_EQ(fieldOf(first, "end"), 2290) << first;
    const std::string a = awaitLine(events, "\"event\":\"next\"", 2);
    EXPECT_EQ(fieldOf(a, "status"), 0) << a << worker.stderrText();
    EXPECT_EQ(fieldOf(a, "end"), 2290) << a;

    // Moved while it renders, to just behind its first frame: it ends after the frame begun.
    ASSERT_TRUE(worker.writeInput("2290 2519 b.mkv\n"));
    ASSERT_FALSE(awaitLine(events, "\"timeMs\"", 11).empty());
    ASSERT_TRUE(worker.writeInput("end 2291\n"));
    const std::string second = awaitLine(events, "\"event\":\"end\"", 2);
    const long bEnd = fieldOf(second, "end");
    EXPECT_EQ(fieldOf(second, "first"), 2290) << second;
    EXPECT_GE(bEnd, 2291) << second;
    EXPECT_LT(bEnd, 2520) << second << ": it was not moved at all";
    const std::string b = awaitLine(events, "\"event\":\"next\"", 3);
    EXPECT_EQ(fieldOf(b, "status"), 0) << b << worker.stderrText();
    EXPECT_EQ(fieldOf(b, "end"), bEnd) << b;

    // Asked after the chunk ended: the answer names it as it was, nothing moved.
    ASSERT_TRUE(worker.writeInput("end 2300\n"));
    const std::string late = awaitLine(events, "\"event\":\"end\"", 3);
    EXPECT_EQ(fieldOf(late, "first"), 2290) << late;
    EXPECT_EQ(fieldOf(late, "end"), bEnd) << late;

    ASSERT_TRUE(worker.writeInput(std::to_string(bEnd) + " 2519 c.mkv\n"));
    worker.closeInput();
    ASSERT_EQ(worker.waitExit(kCaptureTimeoutMs), 0) << worker.stderrText();
    EXPECT_EQ(linesWith(events, "\"timeMs\"").size(), std::size_t{240});
    const std::string whole = pictureHashes(scratch.path() + "/one.mkv");
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 240);
    EXPECT_EQ(pictureHashes(scratch.path() + "/a.mkv") + pictureHashes(scratch.path() + "/b.mkv") +
                  pictureHashes(scratch.path() + "/c.mkv"),
              whole);
}

}  // namespace velorin
