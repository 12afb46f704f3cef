/*
 * Judges, before any rendering, whether the places and formats a capture writes to are usable.
 * checkCaptureOutputs runs the helpers that apply to the request and stops at the first failure,
 * whose reason is left in the error string the helpers share. The checks pass false as the last
 * argument of prepareOutputDirectory; createCaptureFolders repeats those calls with true and
 * belongs after an accepted check.
 */
#include "capture_checks.h"

#include <filesystem>
#include <sstream>

#include "capture_output.h"
#include "child_process.h"
#include "video_formats.h"
#include "video_plan.h"

namespace velorin {

namespace fs = std::filesystem;

namespace {

// Looks at the name itself without following a link, so a dangling symbolic link counts as
// existing.
bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// The result is false in every case, so a caller can return it directly as its own refusal.
bool refuseExisting(const std::string& path, const char* what, std::string& error) {
    error = std::string(what) + " '" + path + "' already exists (--overwrite replaces it)";
    return false;
}

// Whether `ffmpeg -encoders` lists the encoder (Debian's ffmpeg has them all, others may not).
bool ffmpegHasEncoder(const std::string& ffmpeg, const std::string& encoder) {
    std::string listing;
    if (runProgram({ffmpeg, "-hide_banner", "-encoders"}, &listing) != 0) return false;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        // " V....D libx264   libx264 H.264 ...": the second word is the encoder's name.
        std::istringstream words(line);
        std::string flags, name;
        // Comparing the whole word keeps "libx264rgb" from passing for "libx264".
        if (words >> flags >> name && name == encoder) return true;
    }
    return false;
}

// The table lookups come first, as they need no ffmpeg; the encoder checks each start a process.
bool checkVideo(const CaptureOptions& o, std::string& error) {
    const VideoContainer* container = containerForPath(o.videoPath);
    if (!container) {
        const std::string ext = extensionOf(o.videoPath);
        error = "--video " + o.videoPath + ": " +
                (ext.empty() ? "no extension to take the container from" : "unknown container '." + ext + "'") +
                " (use .mp4, .m4v, .mov, .mkv or .webm)";
        return false;
    }
    // The codec must already be a valid index here, as it is not range-checked.
    const VideoCodec& codec = kVideoCodecs[o.codec];
    if (!codecFitsContainer(codec, *container)) {
        error = "--video " + o.videoPath + ": " + codec.name + " does not go into ." + extensionOf(o.videoPath) +
                " (it does into " + extensionsFor(codec) + ")";
        return false;
    }
    const std::string ffmpeg = findExecutable("ffmpeg");
    if (ffmpeg.empty()) {
        error = "ffmpeg is not installed (no ffmpeg on PATH); it is needed for --video";
        return false;
    }
    // A null entry means there is no encoder to look for, as for the audio one when audio is off.
    for (const char* encoder : {codec.encoder, o.audio ? container->audioEncoder : nullptr}) {
        if (encoder && !ffmpegHasEncoder(ffmpeg, encoder)) {
            error = std::string("this ffmpeg (") + ffmpeg + ") has no " + encoder + " encoder";
            return false;
        }
    }
    fs::path dir = fs::path(o.videoPath).parent_path();
    // A bare name such as "clip.mp4" has an empty parent path, which means the current folder.
    if (dir.empty()) dir = ".";
    std::error_code ec;
    if (fs::is_directory(o.videoPath, ec) || !fs::is_directory(dir, ec) || !canCreateFileIn(dir.string())) {
        error = "video file '" + o.videoPath + "' cannot be written";
        return false;
    }
    if (exists(o.videoPath) && !o.overwrite) return refuseExisting(o.videoPath, "video file", error);
    return true;
}

bool checkFrameFolder(const CaptureOptions& o, std::string& error) {
    if (!prepareOutputDirectory(o.framesDir, error, false)) return false;
    if (o.overwrite) return true;
    std::error_code ec;
    // A folder that does not exist yet sets ec, which ends the loop at once: it holds no earlier
    // frames.
    for (fs::directory_iterator entry(o.framesDir, ec), end; !ec && entry != end; entry.increment(ec)) {
        const std::string name = entry->path().filename().string();
        if (matchesFramePattern(name, o.framePattern)) {
            error = "frame folder '" + o.framesDir + "' holds earlier frames (" + name +
                    "); choose an empty folder or add --overwrite";
            return false;
        }
    }
    return true;
}

bool checkSingleFrames(const CaptureOptions& o, std::string& error) {
    if (!prepareOutputDirectory(o.outDir, error, false)) return false;
    if (o.overwrite) return true;
    // Only the exact names this request would write matter; other files in the folder are left out
    // of account.
    for (int32_t t : o.times) {
        const std::string path = o.outDir + "/" + frameFileName(t);
        if (exists(path)) return refuseExisting(path, "frame", error);
    }
    return true;
}

}  // namespace

// With "f_%04d.png" the prefix is "f_" and the suffix ".png", so "f_0012.png" matches. The width
// is not compared: "f_7.png" matches too.
bool matchesFramePattern(const std::string& name, const std::string& pattern) {
    // The pattern's text around its one conversion; "%%" stands for "%" on either side.
    const auto unescape = [](std::string s) {
        // Searching on from p + 1 steps past the "%" just kept; otherwise "%%%%" would shrink to
        // "%" instead of "%%".
        for (std::size_t p = s.find("%%"); p != std::string::npos; p = s.find("%%", p + 1)) s.erase(p, 1);
        return s;
    };
    std::size_t conversion = 0;
    // Escaped pairs are skipped two characters at a time: in "50%%_%d" the search passes index 2
    // and stops at 5.
    while ((conversion = pattern.find('%', conversion)) != std::string::npos && pattern[conversion + 1] == '%')
        conversion += 2;
    if (conversion == std::string::npos) return false;
    const std::string prefix = unescape(pattern.substr(0, conversion));
    const std::string suffix = unescape(pattern.substr(pattern.find('d', conversion) + 1));
    // The length test demands at least one character between prefix and suffix, and keeps the two
    // from overlapping in a short name.
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size() - suffix.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

bool checkCaptureOutputs(const CaptureOptions& o, std::string& error) {
    // The output folder is checked for single frames only; a sequence writes to its video or frame
    // folder.
    if (!o.sequence() && !checkSingleFrames(o, error)) return false;
    if (!o.videoPath.empty() && !checkVideo(o, error)) return false;
    if (!o.framesDir.empty() && !checkFrameFolder(o, error)) return false;
    if (!o.reportPath.empty()) {
        if (!reportLocationWritable(o.reportPath, error)) return false;
        if (exists(o.reportPath) && !o.overwrite) return refuseExisting(o.reportPath, "report file", error);
    }
    return true;
}

bool createCaptureFolders(const CaptureOptions& o, std::string& error) {
    if (!o.sequence() && !prepareOutputDirectory(o.outDir, error, true)) return false;
    // Without a frame folder there is nothing more to make, which counts as success.
    return o.framesDir.empty() || prepareOutputDirectory(o.framesDir, error, true);
}

std::string paddingNote(const CaptureOptions& o) {
    if (o.videoPath.empty()) return "";
    const PixelFormat& format = kPixelFormats[o.pixelFormat];
    int w = 0, h = 0;
    paddedSize(format, o.width, o.height, w, h);
    // One changed side is enough for a note: 64x37 padded to 64x38 still gets one.
    if (w == o.width && h == o.height) return "";
    return std::to_string(o.width) + "x" + std::to_string(o.height) + " is padded to " + std::to_string(w) + "x" +
           std::to_string(h) + " in the video (" + format.name + " needs even sides; black edge right and bottom)";
}

}  // namespace velorin
