#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "capture_options.h"
#include "capture_progress.h"
#include "capture_report.h"

namespace velorin {

class Demo;
struct WindowConfig;

// Renders the frames of [options.fromMs, options.toMs) at options.rate into the video (through
// ffmpeg, with the soundtrack of the same span unless --no-audio) and/or the PNG sequence. Ctrl-C
// stops after the frame in flight and still finishes the video. Returns the process exit code;
// `frames` gets each frame's timing. With `mayStart`, each frame is asked for first (by its index
// in the sequence): the first one refused ends the sequence there, a shorter video but no failure.
int captureSequence(Demo& demo, const WindowConfig& config, const CaptureOptions& options,
                    const std::string& soundtrack, CaptureProgress& progress, std::vector<CaptureFrame>& frames,
                    const std::function<bool(int64_t)>& mayStart = {});

}  // namespace velorin
