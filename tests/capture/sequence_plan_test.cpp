// The sequence side of velorin-capture without rendering: options, the fixed-step schedule, the
// encoder's command line and the progress line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "capture_options.h"
#include "progress.h"
#include "video_plan.h"

namespace {

bool parse(std::vector<const char*> args, CaptureOptions& options, std::string& error) {
    return parseCaptureOptions(static_cast<int>(args.size()), args.data(), options, error);
}

// Index of `value` in `args`, or -1.
int indexOf(const std::vector<std::string>& args, const std::string& value) {
    const auto it = std::find(args.begin(), args.end(), value);
    return it == args.end() ? -1 : static_cast<int>(it - args.begin());
}

VideoEncoding sampleEncoding() {
    VideoEncoding e;
    e.ffmpegPath = "/usr/bin/ffmpeg";
    e.outputPath = "/out dir/.my video; rm -rf x.part1.mp4";
    e.container = "mp4";
    e.width = 640;
    e.height = 360;
    e.fps = 30;
    e.audioPath = "demos/velorin/assets/velorin4.mp3";
    e.fromMs = 10000;
    e.frameCount = 120;
    return e;
}

}  // namespace

TEST(SequenceOptions, VideoRangeAndRateAreRead) {
    CaptureOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--video", "demo.mp4", "--fps", "30", "--size", "640x360", "--quality", "low", "--from",
                       "10000", "--to", "14000"},
                      o, error))
        << error;
    EXPECT_TRUE(o.sequence());
    EXPECT_EQ(o.videoPath, "demo.mp4");
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.fromMs, 10000);
    EXPECT_EQ(o.toMs, 14000);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.graphicsIndex, 0);
    EXPECT_TRUE(o.times.empty());

    CaptureOptions whole;
    ASSERT_TRUE(parse({"--frames", "seq", "--fps", "24"}, whole, error)) << error;
    EXPECT_EQ(whole.framesDir, "seq");
    EXPECT_EQ(whole.fromMs, 0);
    EXPECT_EQ(whole.toMs, 177000);
}

TEST(SequenceOptions, InconsistentRequestsAreRefusedWithAReason) {
    const std::vector<std::vector<const char*>> cases = {
        {"--video", "a.mp4"},                                      // no rate
        {"--fps", "30"},                                           // nothing to write
        {"--from", "100"},                                         // a range without a sequence
        {"--video", "a.mp4", "--fps", "0"},
        {"--video", "a.mp4", "--fps", "1001"},
        {"--video", "a.mp4", "--fps", "29.97"},
        {"--video", "a.mp4", "--fps", "30", "--from", "5000", "--to", "5000"},
        {"--video", "a.mp4", "--fps", "30", "--from", "6000", "--to", "5000"},
        {"--video", "a.mp4", "--fps", "30", "--to", "177001"},
        {"--video", "a.mp4", "--fps", "30", "--from", "-1"},
        {"--video", "a.mp4", "--fps", "30", "--at", "100"},
        {"--video", "", "--fps", "30"},
        {"--frames", "", "--fps", "30"},
        {"--video", "a.mp4", "--fps"},
    };
    for (const auto& args : cases) {
        CaptureOptions o;
        std::string error;
        std::string joined;
        for (const char* a : args) joined += std::string(a) + " ";
        EXPECT_FALSE(parse(args, o, error)) << joined;
        EXPECT_FALSE(error.empty()) << joined;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(SequenceSchedule, FixedStepsCoverTheRangeWithoutItsEnd) {
    EXPECT_EQ(sequenceFrameCount(10000, 14000, 30), 120);
    EXPECT_EQ(sequenceFrameCount(0, 177000, 60), 10620);
    EXPECT_EQ(sequenceFrameCount(0, 1, 30), 1);
    EXPECT_EQ(sequenceFrameCount(0, 34, 30), 2);  // 0 and 33 ms
    EXPECT_EQ(sequenceFrameCount(0, 33, 30), 1);
    EXPECT_EQ(sequenceFrameTime(10000, 30, 0), 10000);
    EXPECT_EQ(sequenceFrameTime(10000, 30, 1), 10033);
    EXPECT_EQ(sequenceFrameTime(10000, 30, 2), 10066);
    EXPECT_EQ(sequenceFrameTime(10000, 30, 3), 10100);
    EXPECT_EQ(sequenceFrameTime(0, 60, 10619), 176983);
    // Times are exact per frame, never accumulated: no drift over a long range at any rate.
    for (int fps : {1, 7, 24, 25, 30, 50, 60, 144, 1000}) {
        for (int32_t from : {0, 1, 12345}) {
            const int32_t to = 177000;
            const int n = sequenceFrameCount(from, to, fps);
            EXPECT_LT(sequenceFrameTime(from, fps, n - 1), to) << fps;
            EXPECT_GE(sequenceFrameTime(from, fps, n), to) << fps;
            EXPECT_EQ(sequenceFrameTime(from, fps, fps * 10), from + 10000) << fps;
        }
    }
}

TEST(EncoderCommand, RawFramesInH264AndTheSoundtrackOfTheSameSpanOut) {
    const VideoEncoding e = sampleEncoding();
    const std::vector<std::string> args = ffmpegArguments(e);
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(args[0], "/usr/bin/ffmpeg");
    // The output path is one argument, exactly as given, and the last one.
    EXPECT_EQ(args.back(), e.outputPath);

    const int video = indexOf(args, "pipe:0");
    ASSERT_GT(video, 0);
    EXPECT_EQ(args[video - 1], "-i");
    const int size = indexOf(args, "-video_size");
    ASSERT_GE(size, 0);
    EXPECT_EQ(args[size + 1], "640x360");
    EXPECT_LT(size, video);
    const int rate = indexOf(args, "-framerate");
    ASSERT_GE(rate, 0);
    EXPECT_EQ(args[rate + 1], "30");
    EXPECT_LT(rate, video);

    // The soundtrack is cut before it is opened: from 10 s, for the 120 frames' 4 s.
    const int audio = indexOf(args, e.audioPath);
    ASSERT_GT(audio, video);
    EXPECT_EQ(args[audio - 1], "-i");
    EXPECT_EQ(args[audio - 5], "-ss");
    EXPECT_EQ(args[audio - 4], "10.000000");
    EXPECT_EQ(args[audio - 3], "-t");
    EXPECT_EQ(args[audio - 2], "4.000000");

    for (const auto& [option, value] : std::vector<std::pair<std::string, std::string>>{
             {"-c:v", "libx264"}, {"-pix_fmt", "yuv420p"}, {"-crf", "18"}, {"-map", "0:v:0"}, {"-f", "mp4"}}) {
        bool found = false;
        for (std::size_t i = video; i + 1 < args.size(); ++i) found |= args[i] == option && args[i + 1] == value;
        EXPECT_TRUE(found) << option << " " << value;
    }
    EXPECT_GE(indexOf(args, "1:a:0"), 0);
    EXPECT_GE(indexOf(args, "-shortest"), 0);
    const int filter = indexOf(args, "-vf");
    ASSERT_GE(filter, 0);
    EXPECT_NE(args[filter + 1].find("vflip"), std::string::npos);
}

TEST(EncoderCommand, SilentVideoAndOtherContainers) {
    VideoEncoding e = sampleEncoding();
    e.audioPath.clear();
    e.container = "matroska";
    const std::vector<std::string> args = ffmpegArguments(e);
    EXPECT_EQ(indexOf(args, "-ss"), -1);
    EXPECT_EQ(indexOf(args, "1:a:0"), -1);
    EXPECT_EQ(indexOf(args, "-shortest"), -1);
    EXPECT_EQ(indexOf(args, "-movflags"), -1);
    EXPECT_EQ(std::count(args.begin(), args.end(), "-i"), 1);

    EXPECT_EQ(containerForPath("out/demo.mp4"), "mp4");
    EXPECT_EQ(containerForPath("DEMO.MP4"), "mp4");
    EXPECT_EQ(containerForPath("demo"), "mp4");
    EXPECT_EQ(containerForPath("demo.m4v"), "mp4");
    EXPECT_EQ(containerForPath("demo.mkv"), "matroska");
    EXPECT_EQ(containerForPath("demo.mov"), "mov");
    EXPECT_EQ(containerForPath("dir.v2/demo"), "mp4");
}

TEST(EncoderCommand, ExecutablesAreFoundOnThePath) {
    EXPECT_FALSE(findExecutable("sh").empty());
    EXPECT_TRUE(findExecutable("velorin-no-such-program").empty());
}

TEST(ProgressLine, ShowsFramesRateAndTimeLeft) {
    EXPECT_EQ(progressLine(0, 120, 0.0), "[........................] 0/120 frames");
    // 60 of 120 frames in 30 s: 2 fps, 30 s to go, half the bar.
    EXPECT_EQ(progressLine(60, 120, 30.0), "[############............] 60/120 frames  2.00 fps  0:30 left");
    EXPECT_EQ(progressLine(120, 120, 48.0), "[########################] 120/120 frames  2.50 fps  0:00 left");
    EXPECT_EQ(progressLine(1, 10620, 4.0).find("0.25 fps  11:47:56 left") != std::string::npos, true)
        << progressLine(1, 10620, 4.0);
    EXPECT_EQ(formatDuration(0.4), "0:00");
    EXPECT_EQ(formatDuration(59.6), "1:00");
    EXPECT_EQ(formatDuration(3725.0), "1:02:05");
}
