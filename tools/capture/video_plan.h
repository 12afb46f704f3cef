#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli_values.h"

namespace velorin {

struct VideoCodec;
struct PixelFormat;
struct VideoContainer;

// The fixed-rate schedule of a sequence capture and the encoder command that turns its frames into
// a video. Pure functions, so the timing and the command line can be checked without rendering.

// Frame k of any sequence at `rate` shows demo time k * 1000 / rate ms, rounded down: the same
// frame index always shows the same time, whatever range is captured, so ranges captured apart
// join without a seam.
int32_t frameTime(int64_t frame, const cli::FrameRate& rate);

// The frames whose times fall in [fromMs, toMs): first..end-1.
struct FrameSpan {
    int64_t first = 0;
    int64_t end = 0;
    int count() const { return static_cast<int>(end - first); }
};
FrameSpan framesBetween(int32_t fromMs, int32_t toMs, const cli::FrameRate& rate);

// The video size after padding for the pixel format (4:2:0 needs even sides, 4:2:2 an even width).
void paddedSize(const PixelFormat& format, int width, int height, int& paddedWidth, int& paddedHeight);

struct VideoEncoding {
    std::string ffmpegPath;
    std::string outputPath;  // where ffmpeg writes (a temporary name next to the final file)
    const VideoContainer* container = nullptr;
    const VideoCodec* codec = nullptr;
    const PixelFormat* pixelFormat = nullptr;
    int crf = -1;  // -1: the codec's default
    int width = 0, height = 0;
    cli::FrameRate rate;
    std::string audioPath;  // empty: a silent video
    FrameSpan frames;
};

// ffmpeg reads raw RGBA frames, bottom row first (as GL reads them back), from its standard input.
std::vector<std::string> ffmpegArguments(const VideoEncoding& encoding);

// PATH lookup of an executable; empty when there is none.
std::string findExecutable(const std::string& name);

}  // namespace velorin
