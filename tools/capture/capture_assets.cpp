#include "capture_assets.h"

#include <filesystem>
#include <vector>

#include "child_process.h"
#include "path_check.h"
#include "platform/mp3_format.h"
#include "video_plan.h"

namespace velorin {

namespace fs = std::filesystem;

namespace {

const char kSilentHint[] = " (--no-audio makes a silent video)";

// The path with every symbolic link of its existing part followed; never throws.
fs::path resolved(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    fs::path out = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : out;
}

bool inside(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

}  // namespace

bool checkSoundtrack(const CaptureOptions& o, const std::string& path, std::string& error) {
    if (o.videoPath.empty() || !o.audio || o.frameRange.count() > 0) return true;
    const std::string problem = cli::pathProblem(path, cli::PathUse::ReadFile, kMaxSoundtrackBytes);
    if (!problem.empty()) {
        error = "no usable soundtrack: " + problem + kSilentHint;
        return false;
    }
    if (!fileHoldsMp3Stream(path.c_str())) {
        error = "soundtrack '" + path + "' holds no MP3 stream, so the demo plays it silent" + kSilentHint;
        return false;
    }
    const std::string ffmpeg = findExecutable("ffmpeg");
    if (ffmpeg.empty()) return true;  // the video check names the missing encoder
    // The first second decoded as the video's audio input will be.
    if (runProgram({ffmpeg, "-nostdin", "-hide_banner", "-v", "quiet", "-t", "1", "-i", path, "-map", "0:a:0", "-f",
                    "null", "-"},
                   nullptr) != 0) {
        error = "soundtrack '" + path + "': ffmpeg (" + ffmpeg + ") decodes no sound from it" + kSilentHint;
        return false;
    }
    return true;
}

bool checkOutputsOutsideAssets(const CaptureOptions& o, const std::string& assetFolder, std::string& error) {
    if (assetFolder.empty()) return true;
    const fs::path assets = resolved(assetFolder);
    const std::vector<std::pair<const char*, std::string>> outputs = {
        {"--video", o.videoPath},
        {"--frames", o.framesDir},
        {"--out", o.sequence() ? "" : o.outDir},
        {"--report", o.reportPath},
    };
    for (const auto& [option, path] : outputs) {
        if (path.empty()) continue;
        // Where the output lands: the file a link names, and the folder it is renamed into (which
        // replaces a link there, not what the link points to).
        const fs::path name = fs::path(path).filename();
        const fs::path folder =
            resolved(fs::path(path).has_parent_path() ? fs::path(path).parent_path().string() : ".");
        if (!inside(resolved(path), assets) && !inside(name.empty() ? folder : folder / name, assets)) continue;
        error = std::string(option) + " " + path + " lies in the asset folder " + assets.string() +
                ", which the capture reads from; choose a path outside it";
        return false;
    }
    return true;
}

std::string acceptedCheckText(const CaptureOptions& o, int pictures) {
    std::string text = "the request can run";
    if (pictures >= 0) text += ": all " + std::to_string(pictures) + " pictures would load";
    if (!o.videoPath.empty() && o.audio && o.frameRange.count() == 0) text += ", the soundtrack plays";
    return text;
}

}  // namespace velorin
