#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "capture_options.h"

namespace velorin {

struct CaptureFrame {
    int32_t timeMs;
    double renderMs;  // frame() up to glFinish
    std::string file;
};

// What a loading step did, by its number 1..75 (the fixed order of the loading sequence).
const char* loadingStepLabel(int step);

// The JSON report: settings, each loading step's duration, each frame's render time and the whole
// capture's pace (frames per second of wall time after loading, writing and encoding included).
std::string captureReportJson(const CaptureOptions& options, const std::vector<double>& stepMs, double loadMs,
                              const std::vector<CaptureFrame>& frames, double captureMs);

}  // namespace velorin
