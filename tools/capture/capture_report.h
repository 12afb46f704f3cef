#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "capture_options.h"
#include "demo/texture_set_prefetch.h"
#include "render/diagnostics/pass_profile.h"

namespace velorin {

struct CaptureFrame {
    int32_t timeMs;
    double renderMs;  // frame() up to glFinish
    std::string file;
    FrameProfile profile;  // filled with --profile only
};

struct LoadReport {
    double totalMs = 0.0;
    std::vector<double> stepMs;  // each loading step's duration
    TextureLoadTimes textures;   // decode, conversion, waiting and upload of the texture sets
    bool profiled = false;       // --profile: `profile` holds the texture uploads and mipmaps
    FrameProfile profile;
};

// One pass summed over the frames of a capture.
struct PassTotal {
    FramePass pass;
    int32_t index;
    double ms;
};

// Every pass and light that any frame profiled, largest time first.
std::vector<PassTotal> passTotals(const std::vector<CaptureFrame>& frames);
// The passes' mean time per frame and share of the whole, a line each, largest first.
std::string profileSummaryText(const std::vector<CaptureFrame>& frames);

// What a loading step did, by its number 1..75 (the fixed order of the loading sequence).
const char* loadingStepLabel(int step);

// The JSON report: settings, each loading step's duration, each frame's render time and the whole
// capture's pace (frames per second of wall time after loading, writing and encoding included).
std::string captureReportJson(const CaptureOptions& options, const LoadReport& load,
                              const std::vector<CaptureFrame>& frames, double captureMs);

}  // namespace velorin
