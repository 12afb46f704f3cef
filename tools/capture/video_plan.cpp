#include "video_plan.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

int sequenceFrameCount(int32_t fromMs, int32_t toMs, int fps) {
    if (toMs <= fromMs || fps <= 0) return 0;
    // Frame k is inside the range while k * 1000 < (to - from) * fps.
    const int64_t scaled = static_cast<int64_t>(toMs - fromMs) * fps;
    return static_cast<int>((scaled + 999) / 1000);
}

int32_t sequenceFrameTime(int32_t fromMs, int fps, int frameIndex) {
    return fromMs + static_cast<int32_t>(static_cast<int64_t>(frameIndex) * 1000 / fps);
}

namespace {

std::string seconds(int64_t numerator, int64_t denominator) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.6f", static_cast<double>(numerator) / static_cast<double>(denominator));
    return text;
}

}  // namespace

std::vector<std::string> ffmpegArguments(const VideoEncoding& e) {
    const bool audio = !e.audioPath.empty();
    std::vector<std::string> args = {
        e.ffmpegPath, "-hide_banner", "-nostats", "-loglevel", "error", "-y",
        "-f", "rawvideo", "-pix_fmt", "rgba", "-video_size", std::to_string(e.width) + "x" + std::to_string(e.height),
        "-framerate", std::to_string(e.fps), "-i", "pipe:0"};
    if (audio) {
        // Input options: seek and cut the soundtrack to exactly the frames' time span.
        const std::vector<std::string> input = {"-ss", seconds(e.fromMs, 1000),
                                                "-t",  seconds(static_cast<int64_t>(e.frameCount), e.fps),
                                                "-i",  e.audioPath};
        args.insert(args.end(), input.begin(), input.end());
    }
    // Frames arrive bottom row first; H.264 in 4:2:0 wants even sides, so odd ones get a black edge.
    const std::vector<std::string> video = {"-map", "0:v:0", "-vf", "vflip,pad=ceil(iw/2)*2:ceil(ih/2)*2",
                                            "-c:v", "libx264", "-preset", "medium", "-crf", "18",
                                            "-pix_fmt", "yuv420p"};
    args.insert(args.end(), video.begin(), video.end());
    if (audio) {
        // -shortest: an interrupted capture ends the sound with the last rendered frame.
        const std::vector<std::string> sound = {"-map", "1:a:0", "-c:a", "aac", "-b:a", "192k", "-shortest"};
        args.insert(args.end(), sound.begin(), sound.end());
    }
    if (e.container == "mp4" || e.container == "mov") {
        args.push_back("-movflags");
        args.push_back("+faststart");
    }
    args.push_back("-f");
    args.push_back(e.container);
    args.push_back(e.outputPath);
    return args;
}

std::string containerForPath(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext.empty() || ext == "m4v") return "mp4";
    if (ext == "mkv") return "matroska";
    return ext;
}

std::string findExecutable(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return "";
    std::string dirs = path;
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
        std::string dir = dirs.substr(start, colon - start);
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + name;
        std::error_code ec;
        if (access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate, ec)) return candidate;
        start = colon + 1;
    }
    return "";
}
