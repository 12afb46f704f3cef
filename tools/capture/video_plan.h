#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The fixed-step schedule of a sequence capture and the encoder command that turns its frames into
// a video. Pure functions, so the timing and the command line can be checked without rendering.

// Frames at t = from + k * 1000 / fps (rounded down to whole milliseconds) for every t before `to`.
int sequenceFrameCount(int32_t fromMs, int32_t toMs, int fps);
int32_t sequenceFrameTime(int32_t fromMs, int fps, int frameIndex);

struct VideoEncoding {
    std::string ffmpegPath;
    std::string outputPath;  // where ffmpeg writes (a temporary name next to the final file)
    std::string container;   // ffmpeg format name, from the final file's extension
    int width = 0, height = 0;
    int fps = 0;
    std::string audioPath;   // empty: a silent video
    int32_t fromMs = 0;
    int frameCount = 0;
};

// ffmpeg reads raw RGBA frames, bottom row first (as GL reads them back), from its standard input.
std::vector<std::string> ffmpegArguments(const VideoEncoding& encoding);

// The ffmpeg format for a video file name: by extension, mp4 when there is none.
std::string containerForPath(const std::string& path);

// PATH lookup of an executable; empty when there is none.
std::string findExecutable(const std::string& name);
