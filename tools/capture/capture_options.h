#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kLastCaptureTime = 177000;

// What velorin-capture was asked to do.
struct CaptureOptions {
    int width = 1280;
    int height = 720;
    int graphicsIndex = 2;  // 0 low, 1 medium, 2 high
    bool stereo = false;
    std::vector<int32_t> times;  // demo times in ms, ascending, without repeats
    std::string outDir = ".";
    std::string reportPath;      // empty: no report
    // A sequence at fixed steps (--video and/or --frames) instead of chosen times.
    std::string videoPath;  // empty: no video
    std::string framesDir;  // empty: no PNG sequence
    int fps = 0;
    int32_t fromMs = 0;
    int32_t toMs = kLastCaptureTime;  // exclusive

    bool sequence() const { return !videoPath.empty() || !framesDir.empty(); }
};

// Parses the command line (argv[0] excluded). False with a one-line reason in `error`.
bool parseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options, std::string& error);

// The file a capture of time `ms` is written to: frame_MS.png, MS zero-padded to six digits.
std::string frameFileName(int32_t ms);

// Quality names as the setup dialog lists them, by graphics index.
const char* qualityName(int graphicsIndex);
