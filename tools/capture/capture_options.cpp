/*
 * Turns the command line into a filled CaptureOptions and names the files that a capture writes.
 * parseCaptureOptions registers the options with value readers that write straight into the
 * caller's struct, runs the parser, then hands over to checkCombinations, which judges the options
 * against one another and settles derived values such as the times of a frame range. The order
 * matters: a reader sees one value alone, so whatever depends on two options waits until parsing
 * is over. Frame name patterns are checked while parsing, and sequenceFileName later relies on
 * that check when it builds a printf format from them.
 */
#include "capture_options.h"

#include <algorithm>
#include <cstdio>

#include "video_formats.h"

namespace velorin {

namespace {

const char kDescription[] =
    "Plays the demo headlessly (no window, no display needed) and writes what the window would show:\n"
    "single frames at chosen times (--at), or a fixed-rate sequence as a video (--video) and/or PNG\n"
    "files (--frames). Every frame is a function of its time: frame k of a sequence shows demo time\n"
    "k * 1000 / fps ms, whatever range renders it.";

const char kExamples[] =
    "  velorin-capture --at 12000,63000 --out shots --report report.json\n"
    "  velorin-capture --video demo.mp4 --fps 30 --size 640x360 --quality low\n"
    "  velorin-capture --frames seq --fps 5 --from 60000 --to 62000 --profile --report profile.json\n"
    "  velorin-capture --video clip.mkv --codec ffv1 --fps 30000/1001 --from 24000 --to 39000 --no-audio\n"
    "  velorin-capture --frames seq --frame-name 'bridge_%05d.png' --fps 24 --from 39000 --to 41000\n"
    "  velorin-capture --assets ~/velorin/demos/velorin/assets --at 0 --progress json --overwrite\n"
    "  velorin-capture --video part0.mkv --codec ffv1 --fps 30 --frame-range 0-299   # a chunk\n"
    "  velorin-capture --video whole.mkv --join part0.mkv --join part1.mkv\n"
    "  velorin-capture --video demo.mkv --codec ffv1 --fps 30 --jobs auto   # every core busy";

// Keeps the table's row order, because the chosen position is later used as a row index, as in
// kVideoCodecs[o.codec].
std::vector<std::string> namesOf(const auto& table) {
    std::vector<std::string> names;
    for (const auto& row : table) names.emplace_back(row.name);
    return names;
}

// One printf conversion, %d or %0Nd, for the frame number; %% for a percent sign; a .png name
// without a folder part.
bool checkFramePattern(const std::string& pattern, std::string& why) {
    int conversions = 0;
    bool malformed = false;
    // Walks the pattern once and counts conversions. In bridge_%05d.png the scan stops at the
    // percent sign, steps over 0 and 5, finds d and counts one.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        // A doubled percent sign is literal text. Both characters are skipped, or the second one
        // would be taken for the start of a conversion.
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        // A width needs a leading zero and is one digit from 1 to 9. So %5d is malformed because
        // no d follows the percent sign directly, and %010d because a second width digit stands
        // where the d must be.
        if (j < pattern.size() && pattern[j] == '0') {
            ++j;
            if (j < pattern.size() && pattern[j] >= '1' && pattern[j] <= '9')
                ++j;
            else
                malformed = true;
        }
        if (j >= pattern.size() || pattern[j] != 'd') malformed = true;
        ++conversions;
        // Continues after the conversion. When it was malformed the exact position no longer
        // matters, as the flag already decides the result.
        i = j;
    }
    // The lower-case copy serves only the extension test, so a name ending in .PNG passes too. The
    // pattern itself keeps its case.
    std::string lower = pattern;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The length test comes before compare because size() - 4 would wrap around for a shorter
    // name. A slash is refused so that the files stay directly in the --frames folder.
    if (malformed || conversions != 1 || pattern.find('/') != std::string::npos || lower.size() < 5 ||
        lower.compare(lower.size() - 4, 4, ".png") != 0) {
        why = "'" + pattern + "' is not a PNG file name with one frame number (%d or %0Nd, e.g. frame_%06d.png)";
        return false;
    }
    return true;
}

// Wraps a reason as a refused result, so that a failed check can return in one statement.
cli::ParseResult refuse(const std::string& why) { return {cli::Parsed::Refused, why}; }

// The combinations each option needs, once every option is read.
cli::ParseResult checkCombinations(CaptureOptions& o, const CLI::App& app) {
    // Asks whether the option was typed, not what value it holds: --from 0 counts as given
    // although 0 is the default. CLI11 throws for a name it does not know, so the names listed in
    // this function must match those registered in parseCaptureOptions.
    const auto given = [&app](const char* name) { return app.get_option(name)->count() > 0; };
    // Tests for the option itself, so even --jobs 1 is refused together with one of these.
    if (given("--jobs"))
        for (const char* name : {"--join", "--profile", "--report"})
            if (given(name))
                return refuse(std::string(name) + " cannot be combined with --jobs (one process at a time only)");
    // A join takes rate, size and codec from its chunks, so it returns before the sequence checks
    // below, which would otherwise demand --fps. --no-audio is not in the list and stays allowed
    // here.
    if (!o.joinChunks.empty()) {
        if (o.videoPath.empty()) return refuse("--join needs --video FILE for the joined video");
        for (const char* name :
             {"--at", "--out", "--report", "--frames", "--frame-name", "--fps", "--from", "--to", "--frame-range",
              "--codec", "--crf", "--pix-fmt", "--size", "--quality", "--stereo", "--gl-profile", "--profile"})
            if (given(name)) return refuse(std::string(name) + " cannot be combined with --join (the chunks decide)");
        return {};
    }
    const char* const sequenceOptions[] = {"--fps", "--from", "--to", "--frame-name", "--frame-range"};
    const char* const videoOptions[] = {"--codec", "--crf", "--pix-fmt", "--no-audio"};
    // Without --video or --frames this is a capture of single frames, and options that shape a
    // sequence or a video are refused rather than silently ignored.
    if (!o.sequence()) {
        for (const char* name : sequenceOptions)
            if (given(name))
                return refuse(std::string(name) + " belongs to a sequence: add --video FILE or --frames DIR");
        for (const char* name : videoOptions)
            if (given(name)) return refuse(std::string(name) + " shapes a video: add --video FILE");
        // No --at means one frame at time 0.
        if (o.times.empty()) o.times.push_back(0);
        // Sorting must come first, since unique drops only neighbouring repeats: 63000,12000,12000
        // becomes 12000,63000.
        std::sort(o.times.begin(), o.times.end());
        o.times.erase(std::unique(o.times.begin(), o.times.end()), o.times.end());
        return {};
    }
    // From here on a sequence is certain, so the options for single frames are refused.
    if (given("--at")) return refuse("--at cannot be combined with --video or --frames (use --from and --to)");
    if (given("--out")) return refuse("--out is for --at frames; a sequence goes to --video FILE or --frames DIR");
    if (!o.rate.valid()) return refuse("--video and --frames need --fps N (or N/D, e.g. 30000/1001)");
    // A frame lasting longer than the whole demo has no picture to show; containers refuse such
    // durations too (mp4 takes no frame of 1000000 s).
    if (o.rate.numerator * kLastCaptureTime < 1000 * o.rate.denominator)
        return refuse("--fps " + o.rate.text() + ": a frame would last longer than the demo (" +
                      std::to_string(kLastCaptureTime / 1000) + " s); the lowest rate is 1/" +
                      std::to_string(kLastCaptureTime / 1000));
    // The range can be turned into times only now, because the rate may come later on the command
    // line than --frame-range.
    if (o.frameRange.count() > 0) {
        if (given("--from") || given("--to")) return refuse("--frame-range replaces --from and --to");
        // The span's end is exclusive, so the last frame shown is end - 1.
        const int32_t lastMs = frameTime(o.frameRange.end - 1, o.rate);
        if (lastMs >= kLastCaptureTime)
            return refuse("--frame-range: frame " + std::to_string(o.frameRange.end - 1) + " at " + o.rate.text() +
                          " fps is at " + std::to_string(lastMs) + " ms, past the demo's frames (before " +
                          std::to_string(kLastCaptureTime) + " ms)");
        // A chunk is video only: the join adds the soundtrack once for the whole span.
        o.audio = false;
        o.fromMs = frameTime(o.frameRange.first, o.rate);
        // toMs is exclusive, so one millisecond is added to keep the last frame inside. Frames 0-9
        // at 5 fps end with frame 9 at 1800 ms, which gives toMs 1801.
        o.toMs = lastMs + 1;
    }
    // Equal times are refused too, as the end is not included and the span would be empty.
    if (o.fromMs >= o.toMs)
        return refuse("--from " + std::to_string(o.fromMs) + " is not before --to " + std::to_string(o.toMs));
    // Needed again for a sequence, because --frames alone also counts as one and has no video to
    // shape.
    for (const char* name : videoOptions)
        if (given(name) && o.videoPath.empty()) return refuse(std::string(name) + " shapes a video: add --video FILE");
    const VideoCodec& codec = kVideoCodecs[o.codec];
    // A largestCrf of 0 marks a codec without a quality scale. Without --crf the field keeps its
    // -1, the codec's default, and neither check applies.
    if (given("--crf") && codec.largestCrf == 0)
        return refuse(std::string("--crf: ") + codec.name + " is lossless and takes no --crf");
    // The option accepts 0 to 63 for whichever codec, so the narrower scales are enforced here: 60
    // fits vp9 but is refused for h264, which ends at 51.
    if (given("--crf") && o.crf > codec.largestCrf)
        return refuse("--crf: " + std::to_string(o.crf) + " is past " + codec.name + "'s scale 0.." +
                      std::to_string(codec.largestCrf));
    return {};
}

}  // namespace

// The readers hold references to `o` and write while the parser runs, and checkCombinations
// changes fields before its last checks. A refused result can therefore leave `o` partly filled;
// use it only when the status is Run.
cli::ParseResult parseCaptureOptions(int argc, const char* const* argv, CaptureOptions& o) {
    CLI::App app{kDescription, "velorin-capture"};
    cli::setUpTool(app, kExamples);
    const std::string lastMs = std::to_string(kLastCaptureTime);

    cli::addValue(app, "--size", "WxH", "Window size in pixels (default 1280x720)",
                  [&o](const std::string& text, std::string& why) {
                      return cli::parsePictureSize(text, 16384, o.width, o.height, why);
                  });
    // The order of these names must agree with the meaning of graphicsIndex and with the table in
    // qualityName.
    cli::addChoice(app, "--quality", o.graphicsIndex, {"low", "medium", "high"},
                   "Graphics quality as the setup dialog offers it (default high)");
    app.add_flag("--stereo", o.stereo, "Red/cyan anaglyph stereo");
    cli::addChoice(app, "--gl-profile", o.glProfile, {"compatibility", "core"},
                   "OpenGL context profile (default compatibility, what the demo asks for; core shows that it "
                   "needs nothing only that profile offers)");
    cli::addText(app, "--assets", o.assetsDir, "DIR",
                 "The baked asset folder (textures/, velorin4.mp3); default demos/velorin/assets under the "
                 "working directory, else the installed ../share/velorin/demos/velorin/assets");

    cli::addDemoTimes(app, "--at", o.times, kLastCaptureTime,
                      "Single frames at these demo times in ms, 0 to " + lastMs +
                          ", written as frame_MS.png (repeatable; default 0)");
    cli::addText(app, "--out", o.outDir, "DIR", "Folder for --at frames (default: the working directory)");
    cli::addText(app, "--report", o.reportPath, "FILE", "JSON report: loading steps, per-frame render times, pace");
    app.add_flag("--profile", o.profile,
                 "Time every pass of each frame (the pipeline is drained\n"
                 "between passes, so frames take longer): a per-pass summary\n"
                 "at the end and a \"profile\" section in the report");

    cli::addText(app, "--video", o.videoPath, "FILE",
                 "Sequence as a video; the container comes from the\n"
                 "extension, which the name must have (.mp4, .m4v, .mov,\n"
                 ".mkv, .webm)");
    cli::addText(app, "--frames", o.framesDir, "DIR", "Sequence as PNG files in this folder");
    cli::addValue(app, "--frame-name", "PATTERN",
                  "File names of --frames, numbered by the frame's index from demo time 0 (default %06d.png)",
                  [&o](const std::string& text, std::string& why) {
                      // Stored only after the check, since sequenceFileName passes part of this
                      // text to snprintf as a format.
                      if (!checkFramePattern(text, why)) return false;
                      o.framePattern = text;
                      return true;
                  });
    cli::addValue(app, "--fps", "N|N/D", "Sequence frame rate, whole or fractional (30, 30000/1001), up to 1000",
                  [&o](const std::string& text, std::string& why) { return cli::parseFrameRate(text, o.rate, why); });
    cli::addValue(app, "--from", "MS", "Sequence start in demo ms (default 0)",
                  [&o](const std::string& text, std::string& why) {
                      return cli::parseDemoTime(text, kLastCaptureTime, o.fromMs, why);
                  });
    cli::addValue(app, "--to", "MS", "Sequence end in demo ms, not included (default " + lastMs + ")",
                  [&o](const std::string& text, std::string& why) {
                      return cli::parseDemoTime(text, kLastCaptureTime, o.toMs, why);
                  });
    cli::addValue(app, "--frame-range", "FIRST-LAST",
                  "A chunk: sequence frames FIRST to LAST (indices from demo time 0, both included) instead of "
                  "--from/--to; a chunk video has no sound (--join adds it)",
                  [&o](const std::string& text, std::string& why) {
                      // Splits at the first dash, so 0-299 gives the parts 0 and 299.
                      const std::size_t dash = text.find('-');
                      long first = 0, last = 0;
                      // No more frames than the demo's length holds at the highest rate, 1000 fps.
                      constexpr long kMostFrames = long{kDemoLengthMs} * 1000;
                      const bool read = dash != std::string::npos &&
                                        cli::parseWholeNumber(text.substr(0, dash), 0, kMostFrames, first, why) &&
                                        cli::parseWholeNumber(text.substr(dash + 1), 0, kMostFrames, last, why);
                      // The order of the test matters: the numbers are compared only if both were
                      // read. The general message replaces whatever reason the number parser gave.
                      // Equal numbers are fine, so 7-7 is a chunk of one frame.
                      if (!read || last < first) {
                          why = "'" + text + "' is not FIRST-LAST, two frame numbers with FIRST <= LAST";
                          return false;
                      }
                      o.frameRange.first = first;
                      // LAST is included on the command line but the span's end is not, so 0-299
                      // is stored as 0 and 300.
                      o.frameRange.end = last + 1;
                      return true;
                  });
    cli::addValue(app, "--join", "CHUNK",
                  "Put chunk videos (from --frame-range, in order; repeatable) together into --video without "
                  "re-encoding, with the soundtrack of their whole span added once",
                  [&o](const std::string& text, std::string& why) {
                      // An empty name is refused here because checkCombinations recognises a join
                      // merely by the list having entries.
                      if (text.empty()) {
                          why = "needs a chunk file";
                          return false;
                      }
                      o.joinChunks.push_back(text);
                      return true;
                  });
    std::string codecHelp = "Video codec (default h264):";
    // Built from the codec table, so a new row shows up in the help and among the choices
    // together. The scales in the --crf help are written by hand and need their own update.
    for (const VideoCodec& c : kVideoCodecs) codecHelp += std::string("\n") + c.name + ": " + c.summary;
    cli::addChoice(app, "--codec", o.codec, namesOf(kVideoCodecs), codecHelp);
    // The bounds are the widest scale of the codecs; checkCombinations narrows them once the codec
    // is known.
    cli::addWholeNumber(app, "--crf", o.crf, 0, 63,
                        "Constant quality, lower is better: h264/h265 0..51 (default 18/22), vp9 0..63 (default 31)");
    cli::addChoice(app, "--pix-fmt", o.pixelFormat, namesOf(kPixelFormats),
                   "Pixel format of the video (default yuv420p; odd sides are padded for 4:2:x)");
    app.add_flag_callback(
        "--no-audio", [&o] { o.audio = false; }, "A video without the soundtrack");
    cli::addValue(app, "--jobs", "N|auto",
                  "Render in N processes with the cores divided between them and join their work into one output "
                  "(auto: one per core)",
                  [&o](const std::string& text, std::string& why) {
                      // Auto is stored as 0, which is why a typed number has to start at 1.
                      if (text == "auto") {
                          o.jobs = 0;
                          return true;
                      }
                      long n = 0;
                      if (!cli::parseWholeNumber(text, 1, 256, n, why)) return false;
                      o.jobs = static_cast<int>(n);
                      return true;
                  });
    // An empty group name keeps an option out of CLI11's help. These two are passed by a --jobs
    // parent to its own processes.
    app.add_flag("--chunk-worker", o.chunkWorker)->group("");
    app.add_option("--shared-textures", o.sharedTextures)->group("");
    app.add_flag("--overwrite", o.overwrite, "Replace existing output files (otherwise refused)");
    app.add_flag("--check", o.checkOnly,
                 "Only judge the request as a capture would (options, every\n"
                 "picture's header, the soundtrack, outputs, encoders): end with\n"
                 "0 or the refusal, loading nothing and creating nothing");

    // The position in this list is cast to ProgressMode below, so the names must follow the order
    // of the enum. Quiet has no name here and is reached through --quiet alone.
    int progress = 0;
    cli::addChoice(app, "--progress", progress, {"auto", "bar", "lines", "json"},
                   "Progress on stderr: bar (redrawn), lines (now and then), auto (bar on a terminal); json: one "
                   "object per line on stdout");
    bool quiet = false;
    app.add_flag("-q,--quiet", quiet, "No progress and no summary, only errors");

    // The locals bound above, progress and quiet, are written during this call and hold their
    // final values only after it.
    cli::ParseResult result = cli::parseArguments(app, argc, argv);
    if (result.status != cli::Parsed::Run) return result;
    // --quiet wins over a --progress given with it.
    o.progress = quiet ? ProgressMode::Quiet : static_cast<ProgressMode>(progress);
    return checkCombinations(o, app);
}

std::string frameFileName(int32_t ms) {
    char name[32];
    // Six digits are a minimum, not a limit: 12000 gives frame_012000.png and 1234567 gives
    // frame_1234567.png. The longest int32_t, sign included, still fits the buffer.
    std::snprintf(name, sizeof(name), "frame_%06d.png", static_cast<int>(ms));
    return name;
}

// Expects a pattern that passed checkFramePattern, so a percent sign is followed either by another
// one or by a conversion ending in d. For frame 42, bridge_%05d.png becomes bridge_00042.png.
std::string sequenceFileName(const std::string& pattern, int64_t frameIndex) {
    std::string name;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            name += pattern[i];
            continue;
        }
        if (pattern[i + 1] == '%') {
            name += '%';
            ++i;
            continue;
        }
        const std::size_t d = pattern.find('d', i);
        char number[40];
        // Rebuilds the conversion for a 64-bit number: the text between the percent sign and d is
        // kept, so %05d becomes %05lld. A checked width is at most 9, so 40 bytes hold even the
        // longest index.
        std::snprintf(number, sizeof(number), ("%" + pattern.substr(i + 1, d - i - 1) + "lld").c_str(),
                      static_cast<long long>(frameIndex));
        name += number;
        i = d;
    }
    return name;
}

const char* qualityName(int graphicsIndex) {
    static const char* const kNames[3] = {"low", "medium", "high"};
    // An index outside the table yields a name for display instead of reading past the array.
    return graphicsIndex >= 0 && graphicsIndex < 3 ? kNames[graphicsIndex] : "unknown";
}

}  // namespace velorin
