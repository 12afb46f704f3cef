/*
 * Works out which frames fall in a time span and builds the ffmpeg command line that encodes them.
 * framesBetween inverts the rounding of frameTime, so spans that meet at a boundary neither share
 * nor skip a frame. The sound's offset and length and the metadata come from the same frame
 * numbers. Argument order counts: input options precede their -i, and the output path comes last.
 */
#include "video_plan.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "video_formats.h"

namespace velorin {

namespace {

// ceil(a / b) for a >= 0, b > 0.
int64_t ceilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

std::string seconds(int64_t numerator, int64_t denominator) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.6f", static_cast<double>(numerator) / static_cast<double>(denominator));
    return text;
}

void append(std::vector<std::string>& args, std::initializer_list<std::string> more) {
    args.insert(args.end(), more.begin(), more.end());
}

}  // namespace

// Rounds down to whole milliseconds: at 30000/1001 fps, frame 1 falls at 1001000 / 30000 = 33.37,
// so 33.
int32_t frameTime(int64_t frame, const cli::FrameRate& rate) {
    return static_cast<int32_t>(frame * 1000 * rate.denominator / rate.numerator);
}

FrameSpan framesBetween(int32_t fromMs, int32_t toMs, const cli::FrameRate& rate) {
    // floor(k * 1000 * d / n) >= from  <=>  k * 1000 * d >= from * n, and likewise < to.
    FrameSpan span;
    // At 30/1 fps, 50 to 100 ms gives first = ceil(1500 / 1000) = 2 and end = ceil(3000 / 1000) =
    // 3: just frame 2, at 66 ms, since frame 3 starts at 100.
    const int64_t step = 1000 * rate.denominator;
    span.first = ceilDiv(static_cast<int64_t>(fromMs) * rate.numerator, step);
    // The max leaves the span empty when toMs lies before fromMs.
    span.end = std::max(span.first, ceilDiv(static_cast<int64_t>(toMs) * rate.numerator, step));
    return span;
}

void paddedSize(const PixelFormat& format, int width, int height, int& paddedWidth, int& paddedHeight) {
    paddedWidth = format.halfWidthChroma ? (width + 1) / 2 * 2 : width;
    paddedHeight = format.halfHeightChroma ? (height + 1) / 2 * 2 : height;
}

std::vector<std::string> ffmpegArguments(const VideoEncoding& e) {
    const bool audio = !e.audioPath.empty();
    const VideoCodec& codec = *e.codec;
    // clang-format off
    std::vector<std::string> args = {
        e.ffmpegPath, "-hide_banner", "-nostats", "-loglevel", "error", "-y",
        "-f", "rawvideo", "-pix_fmt", "rgba", "-video_size", std::to_string(e.width) + "x" + std::to_string(e.height),
        "-framerate", e.rate.text(), "-i", "pipe:0"};
    // clang-format on
    if (audio) {
        // Input options: seek and cut the soundtrack to exactly the frames' span, frame `first`
        // starting at first / rate seconds.
        append(args, {"-ss", seconds(e.frames.first * e.rate.denominator, e.rate.numerator), "-t",
                      seconds(e.frames.count() * e.rate.denominator, e.rate.numerator), "-i", e.audioPath});
    }
    // Frames arrive bottom row first; subsampled chroma wants even sides, so odd ones get a black edge.
    int paddedWidth = 0, paddedHeight = 0;
    paddedSize(*e.pixelFormat, e.width, e.height, paddedWidth, paddedHeight);
    std::string filter = "vflip";
    // vflip runs first, so the added edge lies at the right and bottom of the upright picture.
    if (paddedWidth != e.width || paddedHeight != e.height)
        filter += ",pad=" + std::to_string(paddedWidth) + ":" + std::to_string(paddedHeight);
    append(args, {"-map", "0:v:0", "-vf", filter, "-c:v", codec.encoder});
    // A negative crf selects the codec's default, while 0 is a real setting; the ffv1 branch uses
    // neither.
    const std::string crf = std::to_string(e.crf >= 0 ? e.crf : codec.defaultCrf);
    const std::string encoder = codec.encoder;
    if (encoder == "libx264")
        append(args, {"-preset", "medium", "-crf", crf});
    else if (encoder == "libx265")
        append(args, {"-preset", "medium", "-crf", crf, "-x265-params", "log-level=error"});
    else if (encoder == "libvpx-vp9")
        append(args, {"-crf", crf, "-b:v", "0", "-row-mt", "1"});
    else if (encoder == "ffv1")
        append(args, {"-level", "3"});
    append(args, {"-pix_fmt", e.pixelFormat->name});
    const std::string format = e.container->format;
    // ffmpeg tags H.265 as hev1 by default, which some players refuse.
    if (encoder == "libx265" && (format == "mp4" || format == "mov")) append(args, {"-tag:v", "hvc1"});
    if (audio) {
        // -shortest: an interrupted capture ends the sound with the last rendered frame.
        append(args, {"-map", "1:a:0", "-c:a", e.container->audioEncoder, "-b:a", "192k", "-shortest"});
    }
    // Where the frames sit in the whole sequence, so that chunks can be checked and joined.
    append(args, {"-metadata", "velorin_first_frame=" + std::to_string(e.frames.first), "-metadata",
                  "velorin_frames=" + std::to_string(e.frames.count()), "-metadata", "velorin_rate=" + e.rate.text()});
    // faststart moves the index to the front so playback can begin before the whole file has
    // arrived; without use_metadata_tags the muxer would drop the velorin_ keys.
    if (format == "mp4" || format == "mov") append(args, {"-movflags", "+faststart+use_metadata_tags"});
    append(args, {"-f", format, e.outputPath});
    return args;
}

std::string findExecutable(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return "";
    std::string dirs = path;
    std::size_t start = 0;
    while (start <= dirs.size()) {
        // After the last colon find returns npos, which min turns into the end of the string;
        // start then passes size and the loop ends. An empty entry, even a trailing one, means the
        // current directory.
        const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
        std::string dir = dirs.substr(start, colon - start);
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + name;
        std::error_code ec;
        // Directories can carry the execute bit too, so access alone would accept one named like
        // the program.
        if (access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate, ec)) return candidate;
        start = colon + 1;
    }
    return "";
}

}  // namespace velorin
