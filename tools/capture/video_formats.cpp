/*
 * Holds the tables of codecs, pixel formats and containers a video capture offers, and answers
 * questions from them. A path leads through its lower-cased extension to a container row, and a
 * codec fits that row when its own list names the row's muxer.
 */
#include "video_formats.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace velorin {

// The container lists hold muxer names, not extensions: "matroska" is what admits .mkv, and "mp4"
// admits .m4v too.
const VideoCodec kVideoCodecs[kVideoCodecCount] = {
    {"h264", "libx264", 51, 18, "mp4 mov matroska", "H.264, plays everywhere (default)"},
    {"h265", "libx265", 51, 22, "mp4 mov matroska", "H.265/HEVC, smaller files"},
    {"vp9", "libvpx-vp9", 63, 31, "mp4 matroska webm", "VP9, for the web"},
    {"ffv1", "ffv1", 0, 0, "matroska", "FFV1, lossless (no --crf)"},
};

const PixelFormat kPixelFormats[kPixelFormatCount] = {
    {"yuv420p", true, true},     {"yuv422p", true, false},     {"yuv444p", false, false},
    {"yuv420p10le", true, true}, {"yuv422p10le", true, false}, {"yuv444p10le", false, false},
};

const VideoContainer kVideoContainers[kVideoContainerCount] = {
    {"mp4", "mp4", "aac"},      {"m4v", "mp4", "aac"},       {"mov", "mov", "aac"},
    {"mkv", "matroska", "aac"}, {"webm", "webm", "libopus"},
};

std::string extensionOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // Drops the leading dot; a bare ".mp4" counts as a name without extension and gives "".
    if (!ext.empty()) ext.erase(0, 1);
    return ext;
}

const VideoContainer* containerForPath(const std::string& path) {
    std::string ext = extensionOf(path);
    // std::tolower is undefined for negative values, hence the unsigned char.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const VideoContainer& c : kVideoContainers)
        if (ext == c.extension) return &c;
    return nullptr;
}

bool codecFitsContainer(const VideoCodec& codec, const VideoContainer& container) {
    std::istringstream names(codec.containers);
    std::string name;
    while (names >> name)
        if (name == container.format) return true;
    return false;
}

std::string extensionsFor(const VideoCodec& codec) {
    std::string list;
    // Table order decides the text: vp9 gives ".mp4, .m4v, .mkv, .webm".
    for (const VideoContainer& c : kVideoContainers)
        if (codecFitsContainer(codec, c)) list += (list.empty() ? "." : ", .") + std::string(c.extension);
    return list;
}

}  // namespace velorin
