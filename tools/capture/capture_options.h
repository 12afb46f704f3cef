#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli_values.h"
#include "timeline/clock.h"
#include "tool_cli.h"
#include "video_plan.h"

namespace velorin {

// The demo's last millisecond: the latest time a capture or an inspection may ask for.
constexpr int32_t kLastCaptureTime = kDemoLengthMs;

// How progress is shown: a redrawn bar on a terminal, a line now and then in a log, one JSON
// object per line on stdout for programs, or nothing but errors.
enum class ProgressMode { Auto, Bar, Lines, Json, Quiet };

// What velorin-capture was asked to do.
struct CaptureOptions {
    int width = 1280;
    int height = 720;
    int graphicsIndex = 2;  // 0 low, 1 medium, 2 high
    bool stereo = false;
    int glProfile = 0;           // 0 compatibility, 1 core
    std::vector<int32_t> times;  // demo times in ms, ascending, without repeats
    std::string outDir = ".";
    std::string reportPath;  // empty: no report
    std::string assetsDir;   // empty: demos/velorin/assets under the working directory
    bool overwrite = false;
    ProgressMode progress = ProgressMode::Auto;
    // A sequence at fixed steps (--video and/or --frames) instead of chosen times.
    std::string videoPath;                  // empty: no video
    std::string framesDir;                  // empty: no PNG sequence
    std::string framePattern = "%06d.png";  // one printf number: the frame's index from demo time 0
    cli::FrameRate rate;                    // numerator 0: not given
    int32_t fromMs = 0;
    int32_t toMs = kLastCaptureTime;  // exclusive
    FrameSpan frameRange;             // --frame-range: a chunk of frames instead of --from/--to (count 0: not given)
    std::vector<std::string> joinChunks;  // --join: chunk files to put together into videoPath
    int codec = 0;                        // row of kVideoCodecs
    int crf = -1;                         // -1: the codec's default
    int pixelFormat = 0;                  // row of kPixelFormats
    bool audio = true;
    bool checkOnly = false;    // --check: refuse or accept, then end without loading the demo
    bool profile = false;      // --profile: time every pass of each frame
    int jobs = 1;              // --jobs: capture processes sharing the work (0: auto, from the cores)
    bool chunkWorker = false;  // a process of --jobs: renders the chunks its parent hands it
    int sharedTextures = -1;   // a process of --jobs: the descriptor of the texture sets its parent cuts

    bool sequence() const { return !videoPath.empty() || !framesDir.empty(); }
};

// Parses the command line (argv[0] excluded): Run with `options` filled, Exit with the help or
// version text, or Refused with a one-line reason.
cli::ParseResult parseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options);

// The file a capture of time `ms` is written to: frame_MS.png, MS zero-padded to six digits.
std::string frameFileName(int32_t ms);

// A sequence frame's file name from the pattern; the pattern was checked when parsed.
std::string sequenceFileName(const std::string& pattern, int64_t frameIndex);

// Quality names as the setup dialog lists them, by graphics index.
const char* qualityName(int graphicsIndex);

}  // namespace velorin
