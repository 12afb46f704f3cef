#include "capture_join.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "capture_output.h"
#include "child_process.h"
#include "stop_signals.h"
#include "video_formats.h"
#include "video_plan.h"

namespace velorin {

namespace fs = std::filesystem;

namespace {

// "key=value" lines; keys compared without case (Matroska keeps tag names in capitals).
std::string valueOf(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string name = line.substr(0, eq);
        if (name.rfind("TAG:", 0) == 0) name.erase(0, 4);
        if (name.size() != key.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < key.size(); ++i) same &= std::tolower(name[i]) == std::tolower(key[i]);
        if (same) return line.substr(eq + 1);
    }
    return "";
}

std::string concatLine(const std::string& path) {
    // The concat list quotes with single quotes; a quote inside is closed, escaped and reopened.
    std::string quoted;
    std::error_code ec;
    for (char c : fs::absolute(path, ec).string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return "file '" + quoted + "'\n";
}

// Each chunk's exact length for the concat list. Left to itself, the concat demuxer places a
// chunk after the last timestamp of the one before, which Matroska keeps in whole milliseconds:
// at 60 fps every chunk end is rounded, the error adds up chunk after chunk, and a frame lands in
// its neighbour's slot. Lengths in microseconds that add up to each chunk's exact end (rounded
// once) keep every frame at the time one uninterrupted capture gives it.
std::string concatDuration(int64_t start, int64_t frames, int64_t rateNumerator, int64_t rateDenominator) {
    const auto microseconds = [&](int64_t frame) {
        return (frame * rateDenominator * 1000000 + rateNumerator / 2) / rateNumerator;
    };
    const long long length = microseconds(start + frames) - microseconds(start);
    char text[48];
    std::snprintf(text, sizeof(text), "duration %lld.%06lld\n", length / 1000000, length % 1000000);
    return text;
}

std::string seconds(int64_t numerator, int64_t denominator) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.6f", static_cast<double>(numerator) / static_cast<double>(denominator));
    return text;
}

}  // namespace

bool readChunkInfo(const std::string& ffprobe, const std::string& path, ChunkInfo& info, std::string& error) {
    std::string out;
    const int status = runProgram({ffprobe, "-v", "error", "-count_packets", "-select_streams", "v:0", "-show_entries",
                                   "stream=nb_read_packets:format_tags", "-of", "default=noprint_wrappers=1", path},
                                  &out);
    const std::string first = valueOf(out, "velorin_first_frame");
    const std::string frames = valueOf(out, "velorin_frames");
    info.rate = valueOf(out, "velorin_rate");
    if (status != 0 || first.empty() || frames.empty() || info.rate.empty()) {
        error = "'" + path + "' is not a chunk written by velorin-capture --frame-range";
        return false;
    }
    info.firstFrame = std::atoll(first.c_str());
    info.frames = std::atoll(frames.c_str());
    info.packets = std::atoll(valueOf(out, "nb_read_packets").c_str());
    return true;
}

bool checkChunkOrder(const std::vector<std::string>& paths, const std::vector<ChunkInfo>& chunks, std::string& error) {
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const ChunkInfo& c = chunks[i];
        if (c.packets != c.frames) {
            error = "chunk '" + paths[i] + "' is incomplete: " + std::to_string(c.packets) + " of " +
                    std::to_string(c.frames) + " frames; render it again";
            return false;
        }
        if (i == 0) continue;
        const ChunkInfo& before = chunks[i - 1];
        if (c.rate != before.rate) {
            error = "chunk '" + paths[i] + "' is at " + c.rate + " fps, '" + paths[i - 1] + "' at " + before.rate;
            return false;
        }
        if (c.firstFrame != before.firstFrame + before.frames) {
            error = "chunk '" + paths[i] + "' starts at frame " + std::to_string(c.firstFrame) + ", but '" +
                    paths[i - 1] + "' ends before frame " + std::to_string(before.firstFrame + before.frames);
            return false;
        }
    }
    return true;
}

int joinChunks(const CaptureOptions& options, const std::string& soundtrack) {
    const std::string ffmpeg = findExecutable("ffmpeg");
    const std::string ffprobe = findExecutable("ffprobe");
    std::string error;
    const auto refuse = [&error](int code) {
        std::fprintf(stderr, "velorin-capture: %s\n", error.c_str());
        return code;
    };
    if (ffmpeg.empty() || ffprobe.empty()) {
        error = "ffmpeg and ffprobe are needed for --join";
        return refuse(cli::kExitUsage);
    }
    std::vector<ChunkInfo> chunks(options.joinChunks.size());
    for (std::size_t i = 0; i < chunks.size(); ++i)
        if (!readChunkInfo(ffprobe, options.joinChunks[i], chunks[i], error)) return refuse(cli::kExitUsage);
    if (!checkChunkOrder(options.joinChunks, chunks, error)) return refuse(cli::kExitUsage);
    cli::FrameRate rate;
    std::string why;
    if (!cli::parseFrameRate(chunks[0].rate, rate, why)) {
        error = "chunk '" + options.joinChunks[0] + "': " + why;
        return refuse(cli::kExitUsage);
    }
    const int64_t first = chunks[0].firstFrame;
    const int64_t frames = chunks.back().firstFrame + chunks.back().frames - first;

    const fs::path out(options.videoPath);
    const std::string base =
        (out.parent_path() / ("." + out.filename().string() + "." + std::to_string(getpid()))).string();
    const std::string list = base + ".chunks.txt";
    const std::string partial = base + ".part" + out.extension().string();
    // Both go when a signal ends the join (runProgram kills ffmpeg first).
    const int listSlot = cli::trackTemporaryPath(list), partialSlot = cli::trackTemporaryPath(partial);
    const auto untrack = [&] {
        cli::untrackTemporaryPath(listSlot);
        cli::untrackTemporaryPath(partialSlot);
    };
    std::string text = "ffconcat version 1.0\n";
    for (std::size_t i = 0; i < chunks.size(); ++i)
        text += concatLine(options.joinChunks[i]) +
                concatDuration(chunks[i].firstFrame - first, chunks[i].frames, rate.numerator, rate.denominator);
    if (!writeFileAtomically(list, text, error)) {
        untrack();
        return refuse(1);
    }

    std::vector<std::string> args = {ffmpeg, "-hide_banner", "-nostats", "-loglevel", "error", "-y",
                                     "-f",   "concat",       "-safe",    "0",         "-i",    list};
    const VideoContainer* container = containerForPath(options.videoPath);
    if (options.audio)
        args.insert(args.end(), {"-ss", seconds(first * rate.denominator, rate.numerator), "-t",
                                 seconds(frames * rate.denominator, rate.numerator), "-i", soundtrack, "-map", "0:v:0",
                                 "-map", "1:a:0", "-c:a", container->audioEncoder, "-b:a", "192k", "-shortest"});
    else
        args.insert(args.end(), {"-map", "0:v:0"});
    args.insert(args.end(), {"-c:v", "copy", "-metadata", "velorin_first_frame=" + std::to_string(first), "-metadata",
                             "velorin_frames=" + std::to_string(frames), "-metadata", "velorin_rate=" + rate.text()});
    if (std::string(container->format) == "mp4" || std::string(container->format) == "mov")
        args.insert(args.end(), {"-movflags", "+faststart+use_metadata_tags"});
    args.insert(args.end(), {"-f", container->format, partial});
    const int status = runProgram(args, nullptr);
    std::error_code ec;
    fs::remove(list, ec);
    if (status != 0) {
        fs::remove(partial, ec);
        untrack();
        error = "ffmpeg could not join the chunks into " + options.videoPath;
        return refuse(1);
    }
    fs::rename(partial, options.videoPath, ec);
    if (ec) {
        error = "cannot rename " + partial + " to " + options.videoPath + ": " + ec.message();
        fs::remove(partial, ec);
        untrack();
        return refuse(1);
    }
    untrack();
    if (options.progress != ProgressMode::Quiet)
        std::printf("velorin-capture: %zu chunk(s), frames %lld to %lld at %s fps, joined into %s\n", chunks.size(),
                    static_cast<long long>(first), static_cast<long long>(first + frames - 1), rate.text().c_str(),
                    options.videoPath.c_str());
    return 0;
}

}  // namespace velorin
