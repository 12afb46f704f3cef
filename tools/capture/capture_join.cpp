#include "capture_join.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include "capture_output.h"
#include "child_process.h"
#include "job_plan.h"
#include "stop_signals.h"
#include "video_formats.h"
#include "video_plan.h"

namespace velorin {

namespace fs = std::filesystem;

namespace {

// Up to this many chunks the concat reader opens them all in one run.
constexpr std::size_t kDirectJoinLimit = 16;

// "key=value" lines; keys compared without case (Matroska keeps tag names in capitals).
std::string valueOf(const std::string& text, const std::string& key) {
    // The first matching line wins: "TAG:VELORIN_FRAMES=300" gives "300" for the key
    // velorin_frames. A missing key and an empty value both give "", which readChunkInfo treats
    // alike.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string name = line.substr(0, eq);
        // ffprobe puts "TAG:" before container tags but not before stream fields such as
        // nb_read_packets.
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

// fn(0) .. fn(count - 1), as many at once as there are cores (at most 16: each one is a program of
// its own).
void atOnce(std::size_t count, const std::function<void(std::size_t)>& fn) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) fn(i);
    };
    const std::size_t width = std::min<std::size_t>({count, static_cast<std::size_t>(usableCores()), 16});
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t < width; ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
}

// Callers pass frames * rate denominator over rate numerator: 300 frames at 30000/1001 are 300300
// / 30000, "10.010000".
std::string seconds(int64_t numerator, int64_t denominator) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.6f", static_cast<double>(numerator) / static_cast<double>(denominator));
    return text;
}

// One run of the concat reader: consecutive, checked chunks into `output`, their video copied,
// the soundtrack cut to their span and encoded with `audioEncoder` when there is one.
struct ConcatRequest {
    std::vector<std::string> paths;
    std::vector<ChunkInfo> chunks;
    cli::FrameRate rate;
    std::string output;
    const char* format;
    const char* audioEncoder;
    std::string soundtrack;
};

bool concatenate(const std::string& ffmpeg, const ConcatRequest& r, std::string& error) {
    const std::string list = r.output + ".txt";
    const int listSlot = cli::trackTemporaryPath(list);
    const int64_t first = r.chunks.front().firstFrame;
    const int64_t frames = r.chunks.back().firstFrame + r.chunks.back().frames - first;
    std::string text = "ffconcat version 1.0\n";
    for (std::size_t i = 0; i < r.chunks.size(); ++i)
        text += concatLine(r.paths[i]) + concatDuration(r.chunks[i].firstFrame - first, r.chunks[i].frames,
                                                        r.rate.numerator, r.rate.denominator);
    if (!writeFileAtomically(list, text, error)) {
        cli::untrackTemporaryPath(listSlot);
        return false;
    }
    std::vector<std::string> args = {ffmpeg, "-hide_banner", "-nostats", "-loglevel", "error", "-y",
                                     "-f",   "concat",       "-safe",    "0",         "-i",    list};
    if (r.audioEncoder)
        args.insert(args.end(), {"-ss", seconds(first * r.rate.denominator, r.rate.numerator), "-t",
                                 seconds(frames * r.rate.denominator, r.rate.numerator), "-i", r.soundtrack, "-map",
                                 "0:v:0", "-map", "1:a:0", "-c:a", r.audioEncoder, "-b:a", "192k", "-shortest"});
    else
        args.insert(args.end(), {"-map", "0:v:0"});
    args.insert(args.end(), {"-c:v", "copy", "-metadata", "velorin_first_frame=" + std::to_string(first), "-metadata",
                             "velorin_frames=" + std::to_string(frames), "-metadata", "velorin_rate=" + r.rate.text()});
    if (std::string(r.format) == "mp4" || std::string(r.format) == "mov")
        args.insert(args.end(), {"-movflags", "+faststart+use_metadata_tags"});
    args.insert(args.end(), {"-f", r.format, r.output});
    const int status = runProgram(args, nullptr);
    std::error_code ec;
    fs::remove(list, ec);
    cli::untrackTemporaryPath(listSlot);
    if (status != 0) error = "ffmpeg could not join the chunks";
    return status == 0;
}

}  // namespace

bool readChunkInfo(const std::string& ffprobe, const std::string& path, ChunkInfo& info, std::string& error) {
    std::string out;
    // -count_packets reads through the file without decoding, so the count is what is really
    // there, while velorin_frames is what was planned.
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
    // A missing count becomes 0, which checkChunkOrder then reports as an incomplete chunk.
    info.packets = std::atoll(valueOf(out, "nb_read_packets").c_str());
    return true;
}

bool readChunkInfos(const std::string& ffprobe, const std::vector<std::string>& paths, std::vector<ChunkInfo>& infos,
                    std::string& error) {
    // Each probe is mostly ffprobe starting up and decoding one frame (about 90 ms at 720p), and a
    // --jobs capture joins dozens of chunks: they run side by side. The first bad chunk in order is
    // the one reported, whichever probe finished first.
    infos.assign(paths.size(), ChunkInfo{});
    std::vector<std::string> errors(paths.size());
    std::vector<char> ok(paths.size(), 0);
    atOnce(paths.size(), [&](std::size_t i) { ok[i] = readChunkInfo(ffprobe, paths[i], infos[i], errors[i]) ? 1 : 0; });
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (!ok[i]) {
            error = errors[i];
            return false;
        }
    return true;
}

bool checkChunkOrder(const std::vector<std::string>& paths, const std::vector<ChunkInfo>& chunks, std::string& error) {
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const ChunkInfo& c = chunks[i];
        // A render that was cut short still carries its planned count, so the two numbers differ.
        if (c.packets != c.frames) {
            error = "chunk '" + paths[i] + "' is incomplete: " + std::to_string(c.packets) + " of " +
                    std::to_string(c.frames) + " frames; render it again";
            return false;
        }
        // The first chunk has no neighbour to follow and may start at any frame.
        if (i == 0) continue;
        const ChunkInfo& before = chunks[i - 1];
        // Rates are compared as text, so the same rate has to be spelled the same way in each
        // chunk.
        if (c.rate != before.rate) {
            error = "chunk '" + paths[i] + "' is at " + c.rate + " fps, '" + paths[i - 1] + "' at " + before.rate;
            return false;
        }
        // A chunk with frames 0 to 299 has firstFrame 0 and frames 300, so the next must start at
        // 300; 301 would leave a gap and 299 would repeat a frame.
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
    std::vector<ChunkInfo> chunks;
    if (!readChunkInfos(ffprobe, options.joinChunks, chunks, error)) return refuse(cli::kExitUsage);
    if (!checkChunkOrder(options.joinChunks, chunks, error)) return refuse(cli::kExitUsage);
    return joinKnownChunks(options, soundtrack, chunks);
}

int joinKnownChunks(const CaptureOptions& options, const std::string& soundtrack,
                    const std::vector<ChunkInfo>& chunks) {
    const std::string ffmpeg = findExecutable("ffmpeg");
    std::string error;
    const auto refuse = [&error](int code) {
        std::fprintf(stderr, "velorin-capture: %s\n", error.c_str());
        return code;
    };
    if (ffmpeg.empty()) {
        error = "ffmpeg is needed to join the chunks";
        return refuse(cli::kExitUsage);
    }
    std::error_code ec;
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
    const std::string partial = base + ".part" + out.extension().string();
    const int partialSlot = cli::trackTemporaryPath(partial);  // goes when a signal ends the join

    // Opening a chunk costs the concat reader a decoded frame (about 40 ms at 720p in FFV1), one
    // chunk after another; a --jobs capture leaves dozens and a long one hundreds. Runs of them are
    // joined side by side first (about the square root of their number each), then the runs.
    std::vector<std::string> parts = options.joinChunks;
    std::vector<ChunkInfo> partInfo = chunks;
    const std::size_t groups = chunks.size() > kDirectJoinLimit && usableCores() > 1
                                   ? static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(chunks.size()))))
                                   : 0;
    std::string groupDir;
    int groupSlot = -1;
    if (groups > 0) {
        groupDir = base + ".runs";
        {
            const cli::HoldStopSignals madeAndTracked;
            fs::create_directory(groupDir, ec);
            groupSlot = cli::trackTemporaryFolder(groupDir);
        }
        if (ec) {
            error = "cannot create " + groupDir + ": " + ec.message();
            cli::untrackTemporaryPath(groupSlot);
            cli::untrackTemporaryPath(partialSlot);
            return refuse(1);
        }
        parts.assign(groups, "");
        partInfo.assign(groups, ChunkInfo{});
        std::vector<std::string> errors(groups);
        std::vector<char> ok(groups, 0);
        atOnce(groups, [&](std::size_t g) {
            const std::size_t from = g * chunks.size() / groups, to = (g + 1) * chunks.size() / groups;
            const std::vector<std::string> runPaths(options.joinChunks.begin() + static_cast<std::ptrdiff_t>(from),
                                                    options.joinChunks.begin() + static_cast<std::ptrdiff_t>(to));
            const std::vector<ChunkInfo> runInfo(chunks.begin() + static_cast<std::ptrdiff_t>(from),
                                                 chunks.begin() + static_cast<std::ptrdiff_t>(to));
            char name[32];
            std::snprintf(name, sizeof(name), "/run_%04zu.mkv", g);
            parts[g] = groupDir + name;
            partInfo[g] = ChunkInfo{runInfo.front().firstFrame,
                                    runInfo.back().firstFrame + runInfo.back().frames - runInfo.front().firstFrame, 0,
                                    chunks[0].rate};
            partInfo[g].packets = partInfo[g].frames;
            ConcatRequest run{runPaths, runInfo, rate, parts[g], "matroska", nullptr, ""};
            ok[g] = concatenate(ffmpeg, run, errors[g]) ? 1 : 0;
        });
        for (std::size_t g = 0; g < groups; ++g)
            if (!ok[g]) {
                error = errors[g];
                fs::remove_all(groupDir, ec);
                cli::untrackTemporaryPath(groupSlot);
                cli::untrackTemporaryPath(partialSlot);
                return refuse(1);
            }
    }

    const VideoContainer* container = containerForPath(options.videoPath);
    ConcatRequest whole{parts, partInfo, rate, partial, container->format, nullptr, soundtrack};
    if (options.audio) whole.audioEncoder = container->audioEncoder;
    const bool joined = concatenate(ffmpeg, whole, error);
    if (!groupDir.empty()) {
        fs::remove_all(groupDir, ec);
        cli::untrackTemporaryPath(groupSlot);
    }
    if (!joined) {
        fs::remove(partial, ec);
        cli::untrackTemporaryPath(partialSlot);
        error += " into " + options.videoPath;
        return refuse(1);
    }
    fs::rename(partial, options.videoPath, ec);
    if (ec) {
        error = "cannot rename " + partial + " to " + options.videoPath + ": " + ec.message();
        fs::remove(partial, ec);
        cli::untrackTemporaryPath(partialSlot);
        return refuse(1);
    }
    cli::untrackTemporaryPath(partialSlot);
    if (options.progress != ProgressMode::Quiet)
        std::printf("velorin-capture: %zu chunk(s), frames %lld to %lld at %s fps, joined into %s\n", chunks.size(),
                    static_cast<long long>(first), static_cast<long long>(first + frames - 1), rate.text().c_str(),
                    options.videoPath.c_str());
    return 0;
}

}  // namespace velorin
