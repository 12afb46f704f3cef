#pragma once

// The encoder choices a video capture offers: codecs, pixel formats and containers, and which fit
// together. Tables, so the refusals and the help text come from the same rows.

#include <string>

namespace velorin {

struct VideoCodec {
    const char* name;     // as --codec takes it
    const char* encoder;  // the ffmpeg encoder
    int largestCrf;       // the quality scale 0..largestCrf; 0: lossless, no scale
    int defaultCrf;
    const char* containers;  // ffmpeg container names that hold it, space-separated
    const char* summary;     // for --help
};

struct PixelFormat {
    const char* name;       // ffmpeg's name
    bool halfWidthChroma;   // 4:2:x needs an even width
    bool halfHeightChroma;  // 4:2:0 needs an even height
};

struct VideoContainer {
    const char* extension;  // lower case, without the dot
    const char* format;     // ffmpeg's muxer
    const char* audioEncoder;
};

constexpr int kVideoCodecCount = 4;
constexpr int kPixelFormatCount = 6;
constexpr int kVideoContainerCount = 5;
extern const VideoCodec kVideoCodecs[kVideoCodecCount];
extern const PixelFormat kPixelFormats[kPixelFormatCount];
extern const VideoContainer kVideoContainers[kVideoContainerCount];

// The container row for a video file name (by extension, case-insensitive), or null: also for a name
// without an extension, since the container comes from it.
const VideoContainer* containerForPath(const std::string& path);
// The extension as typed ("" when there is none), for messages.
std::string extensionOf(const std::string& path);

bool codecFitsContainer(const VideoCodec& codec, const VideoContainer& container);

// Extensions of the containers that hold `codec`, for messages: ".mp4, .mkv".
std::string extensionsFor(const VideoCodec& codec);

}  // namespace velorin
