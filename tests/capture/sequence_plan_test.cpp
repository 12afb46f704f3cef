// The planning side of velorin-capture without rendering: the command line, the fixed-rate
// schedule, frame file names, the encoder's command line and the progress line.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "capture_checks.h"
#include "capture_join.h"
#include "capture_options.h"
#include "progress.h"
#include "video_formats.h"
#include "video_plan.h"

namespace velorin {

namespace {

// The vector holds only the arguments themselves, with no program name in front: the first element
// is already read as an option. The result carries the status and text, and the values land in the
// caller's `options`, so each case needs a fresh object or it would start from the previous one's
// settings.
cli::ParseResult parse(std::vector<const char*> args, CaptureOptions& options) {
    return parseCaptureOptions(static_cast<int>(args.size()), args.data(), options);
}

// Only for failure messages: it shows which command line of a table went wrong.
std::string joined(const std::vector<const char*>& args) {
    std::string text;
    for (const char* a : args) text += std::string(a) + " ";
    return text;
}

// Index of `value` in `args`, or -1.
int indexOf(const std::vector<std::string>& args, const std::string& value) {
    // Whole elements are compared, so an option's name inside a path does not count, and the first
    // match wins. The -1 lets a test assert that an option is absent.
    const auto it = std::find(args.begin(), args.end(), value);
    return it == args.end() ? -1 : static_cast<int>(it - args.begin());
}

// The value following `option` at or after `from`, or "" when the option is not there.
std::string valueAfter(const std::vector<std::string>& args, const std::string& option, int from = 0) {
    // ffmpeg applies an option to the next input or output named after it, so the same option can
    // stand more than once with different meanings; `from` skips the earlier ones. The bound i + 1
    // leaves out the last element, which has nothing after it to return.
    for (std::size_t i = static_cast<std::size_t>(from); i + 1 < args.size(); ++i)
        if (args[i] == option) return args[i + 1];
    return "";
}

// Builds the rate directly, without the command line's parser or its limits. A whole rate needs
// one argument; NTSC's is rate(30000, 1001).
cli::FrameRate rate(int64_t numerator, int64_t denominator = 1) {
    cli::FrameRate r;
    r.numerator = numerator;
    r.denominator = denominator;
    return r;
}

// The baseline the encoder tests alter field by field: 640x360 from 10 s to 14 s at 30 fps, with
// sound. `crf` is left at its default, which the H.264 test expects to come out as 18.
VideoEncoding sampleEncoding() {
    VideoEncoding e;
    e.ffmpegPath = "/usr/bin/ffmpeg";
    // The space, the semicolon and the leading dot would be split or interpreted if the command
    // went through a shell or were joined into one string. The path must reach ffmpeg as a single
    // untouched argument.
    e.outputPath = "/out dir/.my video; rm -rf x.part1.mp4";
    e.container = containerForPath("x.mp4");
    e.codec = &kVideoCodecs[0];
    e.pixelFormat = &kPixelFormats[0];
    e.width = 640;
    e.height = 360;
    e.rate = rate(30);
    e.audioPath = "demos/velorin/assets/velorin4.mp3";
    // Needs `rate` to be set already. At 30 fps the span is frames 300 up to, not including, 420.
    // A test that changes the rate afterwards must compute the span again, or its start and length
    // in seconds would no longer be those of 10000 to 14000 ms.
    e.frames = framesBetween(10000, 14000, e.rate);
    return e;
}

}  // namespace

// Each request is parsed into its own CaptureOptions, so the values a command line leaves out can
// be checked as defaults.
TEST(SequenceOptions, VideoRangeAndRateAreRead) {
    CaptureOptions o;
    cli::ParseResult r = parse({"--video", "demo.mp4", "--fps", "30", "--size", "640x360", "--quality", "low", "--from",
                                "10000", "--to", "14000"},
                               o);
    ASSERT_EQ(r.status, cli::Parsed::Run) << r.text;
    EXPECT_TRUE(o.sequence());
    EXPECT_EQ(o.videoPath, "demo.mp4");
    EXPECT_EQ(o.rate.text(), "30");
    EXPECT_EQ(o.fromMs, 10000);
    EXPECT_EQ(o.toMs, 14000);
    EXPECT_EQ(o.width, 640);
    // Quality, codec and pixel format are stored as indices into tables, not as names; "low" is
    // entry 0.
    EXPECT_EQ(o.graphicsIndex, 0);
    EXPECT_EQ(o.glProfile, 0);  // compatibility unless asked
    // A sequence is described by its range and rate. The list of single moments belongs to --at,
    // which cannot be combined with a video.
    EXPECT_TRUE(o.times.empty());

    CaptureOptions core;
    r = parse({"--at", "12000", "--gl-profile", "core"}, core);
    ASSERT_EQ(r.status, cli::Parsed::Run) << r.text;
    EXPECT_EQ(core.glProfile, 1);

    // Both spellings of a value, a fractional rate and the encoder choices.
    CaptureOptions whole;
    r = parse({"--frames=seq", "--fps=30000/1001", "--frame-name", "f_%05d.png"}, whole);
    ASSERT_EQ(r.status, cli::Parsed::Run) << r.text;
    EXPECT_EQ(whole.framesDir, "seq");
    EXPECT_EQ(whole.rate.numerator, 30000);
    EXPECT_EQ(whole.rate.denominator, 1001);
    EXPECT_EQ(whole.framePattern, "f_%05d.png");
    // With neither --from nor --to the range is the whole demo, 0 to 177000 ms.
    EXPECT_EQ(whole.fromMs, 0);
    EXPECT_EQ(whole.toMs, 177000);

    CaptureOptions video;
    r = parse({"--video", "a.mkv", "--fps", "24", "--codec", "vp9", "--crf=40", "--pix-fmt", "yuv444p", "--no-audio",
               "--overwrite", "--quiet"},
              video);
    ASSERT_EQ(r.status, cli::Parsed::Run) << r.text;
    EXPECT_STREQ(kVideoCodecs[video.codec].name, "vp9");
    // 40 lies on the scale of both codecs, but the upper limit depends on the codec: for H.264, 52
    // is refused.
    EXPECT_EQ(video.crf, 40);
    EXPECT_STREQ(kPixelFormats[video.pixelFormat].name, "yuv444p");
    EXPECT_FALSE(video.audio);
    EXPECT_TRUE(video.overwrite);
    EXPECT_EQ(video.progress, ProgressMode::Quiet);
}

// Asking for help wins over the rest of the command line: "--video a.mp4" without a rate is
// refused on its own, yet with --help or -h behind it the result is Exit.
TEST(CaptureCommandLine, HelpAndVersionExitCleanlyWithText) {
    for (const char* flag : {"--help", "-h"}) {
        CaptureOptions o;
        const cli::ParseResult r = parse({"--video", "a.mp4", flag}, o);
        EXPECT_EQ(r.status, cli::Parsed::Exit) << flag;
        // Every option is listed, and the examples follow.
        for (const char* option :
             {"--size",    "--quality",  "--stereo",     "--gl-profile", "--assets", "--at",     "--out",   "--report",
              "--video",   "--frames",   "--frame-name", "--fps",        "--from",   "--to",     "--codec", "--crf",
              "--pix-fmt", "--no-audio", "--overwrite",  "--progress",   "--quiet",  "--version"})
            EXPECT_NE(r.text.find(option), std::string::npos) << option;
        // The search string spans the heading and the start of the next line, so it also fixes
        // that a command follows the heading directly, indented by two spaces.
        EXPECT_NE(r.text.find("Examples:\n  velorin-capture "), std::string::npos) << r.text;
        // Long descriptions are broken so that the help fits a 100-column terminal.
        std::istringstream lines(r.text);
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 100u) << line;
    }
    CaptureOptions o;
    const cli::ParseResult v = parse({"--version"}, o);
    EXPECT_EQ(v.status, cli::Parsed::Exit);
    // rfind with position 0 can match only at the very start, so this is a prefix test that leaves
    // the version itself open.
    EXPECT_EQ(v.text.rfind("velorin-capture ", 0), 0u) << v.text;
}

TEST(CaptureCommandLine, RefusalsNameTheOptionAsTyped) {
    // `mentions` is a part of the message, not all of it. Where it holds a quoted value, the
    // message must repeat what was typed, not a parsed or shortened form of it.
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    };
    // The --frame-name rows mark out the accepted patterns: exactly one number, no folder in the
    // name, a .png ending, and a width only with zero padding, so "%5d.png" is refused where
    // "f_%05d.png" is read. 177001 is one millisecond past the demo's end.
    const Case cases[] = {
        {{"--size", "64x"}, "--size: '64x'"},
        {{"--size=64x36x"}, "--size: '64x36x'"},
        {{"--size", "0x10"}, "--size"},
        {{"--size", "+64x36"}, "--size"},
        {{"--size", "0x40x30"}, "--size"},
        {{"--quality", "ultra"}, "--quality: 'ultra'"},
        {{"--gl-profile", "es"}, "--gl-profile: 'es'"},
        {{"--at", "177001"}, "past the end of the demo (177000 ms)"},
        {{"--at", "0x10"}, "--at: '0x10'"},
        {{"--at", "10,,20"}, "--at: ''"},
        {{"--at"}, "--at needs a value"},
        {{"--sise", "64x36"}, "unknown option '--sise' (did you mean --size?)"},
        {{"--at", "1\n2"}, "--at: '1\\x0a2'"},  // what the user typed stays on one line
        {{"\n"}, "unexpected argument '\\x0a'"},
        {{"--size=64x36", "stray"}, "unexpected argument 'stray'"},
        {{"--video", "a.mp4", "--fps", "30", "--crf", "9x"}, "--crf: '9x'"},
        {{"--video", "a.mp4", "--fps", "30", "--codec", "mpeg2"}, "--codec: 'mpeg2'"},
        {{"--video", "a.mp4", "--fps", "30", "--pix-fmt", "rgb24"}, "--pix-fmt: 'rgb24'"},
        {{"--video", "a.mp4", "--fps", "30", "--progress", "xml"}, "--progress: 'xml'"},
        {{"--frames", "f", "--fps", "30", "--frame-name", "frame.png"}, "--frame-name"},
        {{"--frames", "f", "--fps", "30", "--frame-name", "a/%d.png"}, "--frame-name"},
        {{"--frames", "f", "--fps", "30", "--frame-name", "%d_%d.png"}, "--frame-name"},
        {{"--frames", "f", "--fps", "30", "--frame-name", "%5d.png"}, "--frame-name"},
        {{"--frames", "f", "--fps", "30", "--frame-name", "%06d.jpg"}, "--frame-name"},
    };
    for (const Case& c : cases) {
        CaptureOptions o;
        const cli::ParseResult r = parse(c.args, o);
        EXPECT_EQ(r.status, cli::Parsed::Refused) << joined(c.args);
        EXPECT_NE(r.text.find(c.mentions), std::string::npos) << joined(c.args) << ": " << r.text;
        // A refusal is one line even when the argument holds a line break: the "\n" typed in two
        // of the rows appears as \x0a.
        EXPECT_EQ(r.text.find('\n'), std::string::npos) << r.text;
    }
}

// Here most values are well formed and it is the combination or the range that fails. The test
// asks only that there is a reason and that it fits on one line; the wording is free to change.
TEST(SequenceOptions, InconsistentRequestsAreRefusedWithAReason) {
    // The rate has to be a whole number or a fraction of two: 29.97 is refused, while 30000/1001
    // is read. 2001/2 is 1000.5 fps, so the upper limit is applied to the quotient and not to the
    // numerator alone. A range must hold some time, so equal ends are refused like reversed ones.
    const std::vector<std::vector<const char*>> cases = {
        {"--video", "a.mp4"},                                 // no rate
        {"--fps", "30"},                                      // nothing to write
        {"--from", "100"},                                    // a range without a sequence
        {"--crf", "20"},                                      // an encoder choice without a video
        {"--frames", "f", "--fps", "30", "--codec", "h265"},  // ... or with frames only
        {"--video", "a.mp4", "--fps", "0"},
        {"--video", "a.mp4", "--fps", "1001"},
        {"--video", "a.mp4", "--fps", "29.97"},
        {"--video", "a.mp4", "--fps", "30000/0"},
        {"--video", "a.mp4", "--fps", "2001/2"},
        {"--video", "a.mp4", "--fps", "30", "--from", "5000", "--to", "5000"},
        {"--video", "a.mp4", "--fps", "30", "--from", "6000", "--to", "5000"},
        {"--video", "a.mp4", "--fps", "30", "--to", "177001"},
        {"--video", "a.mp4", "--fps", "30", "--from", "-1"},
        {"--video", "a.mp4", "--fps", "30", "--at", "100"},
        {"--video", "a.mp4", "--fps", "30", "--out", "d"},
        {"--video", "a.mp4", "--fps", "30", "--crf", "52"},  // past h264's scale
        {"--video", "a.mkv", "--fps", "30", "--codec", "ffv1", "--crf", "0"},
        {"--video", "", "--fps", "30"},
        {"--frames", "", "--fps", "30"},
        {"--video", "a.mp4", "--fps"},
    };
    for (const auto& args : cases) {
        CaptureOptions o;
        const cli::ParseResult r = parse(args, o);
        EXPECT_EQ(r.status, cli::Parsed::Refused) << joined(args);
        EXPECT_FALSE(r.text.empty()) << joined(args);
        EXPECT_EQ(r.text.find('\n'), std::string::npos) << r.text;
    }
}

// A long video can be rendered in pieces and put together later. A piece is named by frame numbers
// instead of milliseconds, and a join takes its rate and codec from no option: giving either is
// refused.
TEST(SequenceOptions, ChunksAndJoins) {
    CaptureOptions chunk;
    cli::ParseResult r =
        parse({"--video", "c.mkv", "--codec", "ffv1", "--fps", "30000/1001", "--frame-range", "300-329"}, chunk);
    ASSERT_EQ(r.status, cli::Parsed::Run) << r.text;
    EXPECT_EQ(chunk.frameRange.first, 300);
    // Both ends of --frame-range are included: 300-329 is 329 - 300 + 1 = 30 frames.
    EXPECT_EQ(chunk.frameRange.count(), 30);
    EXPECT_FALSE(chunk.audio) << "a chunk is video only";
    // 300 x 1001 / 30000 s = 10.010 s. The frame range is also turned into milliseconds, and the
    // two checks below make sure the way back gives the same frames, 300 up to but not including
    // 330; a bound rounded the wrong way would lose or add one.
    EXPECT_EQ(chunk.fromMs, 10010);  // frame 300 of 30000/1001
    EXPECT_EQ(framesBetween(chunk.fromMs, chunk.toMs, chunk.rate).first, 300);
    EXPECT_EQ(framesBetween(chunk.fromMs, chunk.toMs, chunk.rate).end, 330);

    CaptureOptions join;
    r = parse({"--video", "all.mkv", "--join", "a.mkv", "--join=b.mkv"}, join);
    ASSERT_EQ(r.status, cli::Parsed::Run) << r.text;
    // --join may be repeated, in either spelling, and the chunks keep the order in which they were
    // typed. That order matters, because the joined chunks have to follow one another.
    EXPECT_EQ(join.joinChunks, (std::vector<std::string>{"a.mkv", "b.mkv"}));

    // Frame numbers start at 0, so 177 s at 30 fps has frames 0 to 5309. The range ending at 5310
    // is one too far, and the one ending at 5309 is accepted further down.
    const std::vector<std::vector<const char*>> refused = {
        {"--video", "c.mkv", "--fps", "30", "--frame-range", "10"},
        {"--video", "c.mkv", "--fps", "30", "--frame-range", "20-10"},
        {"--video", "c.mkv", "--fps", "30", "--frame-range", "0-10", "--from", "0"},
        {"--video", "c.mkv", "--fps", "30", "--frame-range", "5300-5310"},  // 177 s at 30 fps is frame 5310
        {"--frame-range", "0-10"},
        {"--join", "a.mkv"},
        {"--video", "all.mkv", "--join", "a.mkv", "--fps", "30"},
        {"--video", "all.mkv", "--join", "a.mkv", "--codec", "h265"},
    };
    for (const auto& args : refused) {
        CaptureOptions o;
        EXPECT_EQ(parse(args, o).status, cli::Parsed::Refused) << joined(args);
    }
    CaptureOptions lastChunk;
    EXPECT_EQ(parse({"--video", "c.mkv", "--fps", "30", "--frame-range", "5300-5309"}, lastChunk).status,
              cli::Parsed::Run);
}

TEST(ChunkJoin, ChunksMustFollowOneAnotherCompleteAtOneRate) {
    const std::vector<std::string> names = {"a.mkv", "b.mkv", "c.mkv"};
    // Builds a complete chunk: as many packets present as frames announced. The case of an
    // interrupted render lowers `packets` afterwards.
    const auto chunk = [](int64_t first, int64_t frames, const char* rate) {
        ChunkInfo c;
        c.firstFrame = first;
        c.frames = frames;
        c.packets = frames;
        c.rate = rate;
        return c;
    };
    std::string error;
    // 0 + 30 = 30 and 30 + 30 = 60: each chunk starts where the one before it ends. The last one
    // may be shorter than the others.
    EXPECT_TRUE(checkChunkOrder(names, {chunk(0, 30, "30"), chunk(30, 30, "30"), chunk(60, 5, "30")}, error)) << error;
    // One frame is missing: the first chunk holds 0 to 29, so the second has to start at 30, not
    // 31.
    EXPECT_FALSE(checkChunkOrder(names, {chunk(0, 30, "30"), chunk(31, 30, "30"), chunk(61, 5, "30")}, error));
    EXPECT_NE(error.find("'b.mkv' starts at frame 31, but 'a.mkv' ends before frame 30"), std::string::npos) << error;
    // The same chunks in the wrong order are refused, not sorted: the names are taken in the order
    // given.
    EXPECT_FALSE(checkChunkOrder(names, {chunk(30, 30, "30"), chunk(0, 30, "30"), chunk(60, 5, "30")}, error));
    EXPECT_FALSE(checkChunkOrder(names, {chunk(0, 30, "30"), chunk(30, 30, "25"), chunk(60, 5, "30")}, error));
    EXPECT_NE(error.find("25 fps"), std::string::npos) << error;
    std::vector<ChunkInfo> cut = {chunk(0, 30, "30"), chunk(30, 30, "30"), chunk(60, 5, "30")};
    // The first frames and the announced lengths still fit together here, so only the packet count
    // can tell that 18 of the 30 frames are not there.
    cut[1].packets = 12;  // an interrupted render
    EXPECT_FALSE(checkChunkOrder(names, cut, error));
    EXPECT_NE(error.find("'b.mkv' is incomplete: 12 of 30 frames"), std::string::npos) << error;
}

// Frame i is shown at i / rate seconds from the demo's start, rounded down to a millisecond. A
// span holds the frames whose time is at least `from` and less than `to`. Since the numbering
// never restarts with the range, two spans that meet at a cut share no frame and skip none.
TEST(SequenceSchedule, FrameIndicesAreAbsoluteSoRangesJoinWithoutASeam) {
    EXPECT_EQ(framesBetween(10000, 14000, rate(30)).count(), 120);
    EXPECT_EQ(framesBetween(10000, 14000, rate(30)).first, 300);
    EXPECT_EQ(framesBetween(0, 177000, rate(60)).count(), 10620);
    EXPECT_EQ(framesBetween(0, 1, rate(30)).count(), 1);
    EXPECT_EQ(framesBetween(0, 34, rate(30)).count(), 2);  // 0 and 33 ms
    // Frame 1 is at 33.3 ms, rounded down to 33, and the end of a range is not part of it; a range
    // one millisecond longer includes the frame, as in the line above.
    EXPECT_EQ(framesBetween(0, 33, rate(30)).count(), 1);
    // A range starting between two frames begins at the next one: 10010 ms at 30 fps is frame 301.
    EXPECT_EQ(framesBetween(10010, 10100, rate(30)).first, 301);
    // Frame 303 falls on 10100, the excluded end, which leaves 301 and 302.
    EXPECT_EQ(framesBetween(10010, 10100, rate(30)).count(), 2);  // 10033, 10066
    EXPECT_EQ(frameTime(300, rate(30)), 10000);
    EXPECT_EQ(frameTime(301, rate(30)), 10033);
    EXPECT_EQ(frameTime(302, rate(30)), 10066);
    EXPECT_EQ(frameTime(303, rate(30)), 10100);
    // The last frame at 60 fps: 10619 x 1000 / 60 = 176983.3, rounded down, still before the end
    // at 177000.
    EXPECT_EQ(frameTime(10619, rate(60)), 176983);
    // NTSC: frame 30 of 30000/1001 is at 1001 ms.
    EXPECT_EQ(frameTime(30, rate(30000, 1001)), 1001);
    // Frame 30 is exactly at the excluded end, so the frames are 0 to 29.
    EXPECT_EQ(framesBetween(0, 1001, rate(30000, 1001)).count(), 30);

    // Any split of a range gives the same frames as the whole, at any rate.
    for (const cli::FrameRate r : {rate(1), rate(7), rate(24), rate(30000, 1001), rate(60), rate(144), rate(1000)}) {
        for (const int32_t from : {0, 1, 12345}) {
            const FrameSpan whole = framesBetween(from, 177000, r);
            // These checks pin the span from both sides: its last frame is before the end and the
            // next one is not, its first frame is not before the start and the previous one is.
            EXPECT_LT(frameTime(whole.end - 1, r), 177000) << r.text();
            EXPECT_GE(frameTime(whole.end, r), 177000) << r.text();
            EXPECT_GE(frameTime(whole.first, r), from) << r.text();
            // A range that begins with frame 0 has no previous frame to look at.
            if (whole.first > 0) {
                EXPECT_LT(frameTime(whole.first - 1, r), from) << r.text();
            }
            // The cut at `from` + 1 can leave a first part without frames: from 1 to 2 ms at 1 fps
            // gives first = end = 1, and the second part still begins at frame 1. The cut at 33333
            // ms falls on the rounded time of frame 2000 at 60 fps, which must go to the second
            // part only.
            for (const int32_t cut : {from + 1, 33333, 100000}) {
                const FrameSpan a = framesBetween(from, cut, r), b = framesBetween(cut, 177000, r);
                EXPECT_EQ(a.first, whole.first) << r.text() << " cut " << cut;
                EXPECT_EQ(a.end, b.first) << r.text() << " cut " << cut;
                EXPECT_EQ(b.end, whole.end) << r.text() << " cut " << cut;
            }
        }
    }
}

// The same pattern is used in two directions: to write a frame's name from its number, and to
// recognise in a folder the names it could have written. Both have to treat "%%" as a plain
// percent sign.
TEST(SequenceFiles, PatternsNumberFramesAndMatchEarlierOnes) {
    EXPECT_EQ(sequenceFileName("%06d.png", 300), "000300.png");
    EXPECT_EQ(sequenceFileName("shot_%d.png", 7), "shot_7.png");
    EXPECT_EQ(sequenceFileName("100%%_%04d.png", 12), "100%_0012.png");
    EXPECT_TRUE(matchesFramePattern("000300.png", "%06d.png"));
    EXPECT_TRUE(matchesFramePattern("12.png", "%06d.png"));  // another padding is still a frame
    EXPECT_TRUE(matchesFramePattern("100%_0012.png", "100%%_%04d.png"));
    EXPECT_FALSE(matchesFramePattern("notes.txt", "%06d.png"));
    // The number needs at least one digit; the text around it must match as well, as the two
    // "shot_" cases show.
    EXPECT_FALSE(matchesFramePattern(".png", "%06d.png"));
    EXPECT_FALSE(matchesFramePattern("shot_a.png", "shot_%d.png"));
    EXPECT_FALSE(matchesFramePattern("take_7.png", "shot_%d.png"));
}

// Positions matter as much as values here, because ffmpeg reads its command line from left to
// right and gives each option to the file that follows.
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
    // The raw stream on standard input has no header to tell its size or rate, so both must be
    // stated ahead of it.
    EXPECT_LT(size, video);
    const int rateAt = indexOf(args, "-framerate");
    ASSERT_GE(rateAt, 0);
    EXPECT_EQ(args[rateAt + 1], "30");
    EXPECT_LT(rateAt, video);

    // The soundtrack is cut before it is opened: from 10 s, for the 120 frames' 4 s.
    const int audio = indexOf(args, e.audioPath);
    // The sound must be the second input, since the stream selectors count inputs from 0: the
    // picture is 0:v:0 and the sound 1:a:0.
    ASSERT_GT(audio, video);
    EXPECT_EQ(args[audio - 1], "-i");
    EXPECT_EQ(args[audio - 5], "-ss");
    // Both times follow from the frame span: 300 / 30 = 10 s for the start and 120 / 30 = 4 s for
    // the length.
    EXPECT_EQ(args[audio - 4], "10.000000");
    EXPECT_EQ(args[audio - 3], "-t");
    EXPECT_EQ(args[audio - 2], "4.000000");

    for (const auto& [option, value] : std::vector<std::pair<std::string, std::string>>{{"-c:v", "libx264"},
                                                                                        {"-pix_fmt", "yuv420p"},
                                                                                        {"-crf", "18"},
                                                                                        {"-map", "0:v:0"},
                                                                                        {"-f", "mp4"},
                                                                                        {"-c:a", "aac"}}) {
        // The search starts at the picture's input, so settings of the raw stream that stand
        // before it are not mistaken for the output's.
        EXPECT_EQ(valueAfter(args, option, video), value) << option;
    }
    EXPECT_GE(indexOf(args, "1:a:0"), 0);
    EXPECT_GE(indexOf(args, "-shortest"), 0);
    EXPECT_EQ(valueAfter(args, "-vf"), "vflip");  // even sides: no padding
}

TEST(EncoderCommand, ChoicesReachTheEncoder) {
    // A fractional rate stays exact, and the sound starts where frame 300 of 30000/1001 does.
    VideoEncoding e = sampleEncoding();
    e.rate = rate(30000, 1001);
    // The end, 11011 ms, is the time of frame 330, so the span is 300 to 329. Its length is 30 x
    // 1001 / 30000 = 1.001 s, not the 1 s that a rate rounded to 30 would give.
    e.frames = framesBetween(10010, 11011, e.rate);
    ASSERT_EQ(e.frames.first, 300);
    ASSERT_EQ(e.frames.count(), 30);
    std::vector<std::string> args = ffmpegArguments(e);
    EXPECT_EQ(valueAfter(args, "-framerate"), "30000/1001");
    EXPECT_EQ(valueAfter(args, "-ss"), "10.010000");
    EXPECT_EQ(valueAfter(args, "-t"), "1.001000");

    // VP9 at a chosen quality in WebM with Opus; odd sides padded for 4:2:0.
    e = sampleEncoding();
    e.codec = &kVideoCodecs[2];
    e.container = containerForPath("a.webm");
    e.crf = 40;
    e.width = 65;
    e.height = 37;
    args = ffmpegArguments(e);
    EXPECT_EQ(valueAfter(args, "-c:v"), "libvpx-vp9");
    EXPECT_EQ(valueAfter(args, "-crf"), "40");
    // For libvpx a bit rate of 0 together with -crf selects constant quality; with another bit
    // rate the quality would be held back by it.
    EXPECT_EQ(valueAfter(args, "-b:v"), "0");
    EXPECT_EQ(valueAfter(args, "-c:a"), "libopus");
    EXPECT_EQ(valueAfter(args, "-f", indexOf(args, "pipe:0")), "webm");
    // 4:2:0 stores colour for blocks of 2x2 pixels, so 65x37 grows to the next even size, 66x38.
    // Padding comes after the flip, which puts the added column and row at the right and at the
    // bottom of the upright picture.
    EXPECT_EQ(valueAfter(args, "-vf"), "vflip,pad=66:38");

    // 4:4:4 keeps odd sides; lossless FFV1 has no quality scale.
    e = sampleEncoding();
    e.codec = &kVideoCodecs[3];
    e.container = containerForPath("a.mkv");
    e.pixelFormat = &kPixelFormats[2];
    e.width = 65;
    e.audioPath.clear();
    args = ffmpegArguments(e);
    EXPECT_EQ(valueAfter(args, "-vf"), "vflip");
    // Searched from -c:v on, so that the value found is the encoder's pixel format and not one
    // describing the raw input.
    EXPECT_EQ(valueAfter(args, "-pix_fmt", indexOf(args, "-c:v")), "yuv444p");
    EXPECT_EQ(indexOf(args, "-crf"), -1);
    EXPECT_EQ(valueAfter(args, "-f", indexOf(args, "pipe:0")), "matroska");
}

// An empty audio path means a silent video: the second input goes, and with it everything that
// refers to it. A leftover 1:a:0 would select from an input that is not there.
TEST(EncoderCommand, SilentVideoAndContainers) {
    VideoEncoding e = sampleEncoding();
    e.audioPath.clear();
    e.container = containerForPath("demo.mkv");
    const std::vector<std::string> args = ffmpegArguments(e);
    EXPECT_EQ(indexOf(args, "-ss"), -1);
    EXPECT_EQ(indexOf(args, "1:a:0"), -1);
    EXPECT_EQ(indexOf(args, "-shortest"), -1);
    // These flags belong to ffmpeg's MP4 and MOV writer and have no place in a Matroska file.
    EXPECT_EQ(indexOf(args, "-movflags"), -1);
    EXPECT_EQ(std::count(args.begin(), args.end(), "-i"), 1);

    EXPECT_STREQ(containerForPath("out/demo.mp4")->format, "mp4");
    // The extension is compared without regard to case.
    EXPECT_STREQ(containerForPath("DEMO.MP4")->format, "mp4");
    EXPECT_EQ(containerForPath("demo"), nullptr);  // no extension, no container: refused, not taken for mp4
    // A dot in a folder's name is not an extension; only the last part of the path counts.
    EXPECT_EQ(containerForPath("out.d/demo"), nullptr);
    EXPECT_STREQ(containerForPath("demo.m4v")->format, "mp4");
    EXPECT_STREQ(containerForPath("demo.mkv")->format, "matroska");
    EXPECT_STREQ(containerForPath("demo.mov")->format, "mov");
    EXPECT_EQ(containerForPath("dir.v2/demo"), nullptr);
    EXPECT_EQ(containerForPath("demo.xyz"), nullptr);
    EXPECT_EQ(containerForPath("demo.avi"), nullptr);
    EXPECT_TRUE(codecFitsContainer(kVideoCodecs[2], *containerForPath("a.webm")));
    // WebM takes VP9 but not H.264, and FFV1 is not for MP4, so codec and container have to be
    // checked as a pair.
    EXPECT_FALSE(codecFitsContainer(kVideoCodecs[0], *containerForPath("a.webm")));
    EXPECT_FALSE(codecFitsContainer(kVideoCodecs[3], *containerForPath("a.mp4")));
}

TEST(EncoderCommand, ExecutablesAreFoundOnThePath) {
    // `sh` stands for a program that a POSIX system has on its path; where it lies is left open.
    EXPECT_FALSE(findExecutable("sh").empty());
    EXPECT_TRUE(findExecutable("velorin-no-such-program").empty());
}

TEST(ProgressLine, ShowsFramesRateAndTimeLeft) {
    // Before the first frame there is no speed to work out, so the rate and the time left are
    // omitted instead of dividing by zero.
    EXPECT_EQ(progressLine(0, 120, 0.0), "[........................] 0/120 frames");
    // 60 of 120 frames in 30 s: 2 fps, 30 s to go, half the bar.
    EXPECT_EQ(progressLine(60, 120, 30.0), "[############............] 60/120 frames  2.00 fps  0:30 left");
    EXPECT_EQ(progressLine(120, 120, 48.0), "[########################] 120/120 frames  2.50 fps  0:00 left");
    // One frame in 4 s is 0.25 fps; the other 10619 need 42476 s, which is 11 h 47 min 56 s.
    EXPECT_EQ(progressLine(1, 10620, 4.0).find("0.25 fps  11:47:56 left") != std::string::npos, true)
        << progressLine(1, 10620, 4.0);
    EXPECT_EQ(formatDuration(0.4), "0:00");
    // Rounding to whole seconds comes before the split into minutes, so 59.6 s carries over to
    // 1:00 and never reads 0:60. Hours appear only when there are some.
    EXPECT_EQ(formatDuration(59.6), "1:00");
    EXPECT_EQ(formatDuration(3725.0), "1:02:05");
}

}  // namespace velorin
