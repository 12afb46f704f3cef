#pragma once

#include <string>
#include <vector>

#include "capture_options.h"
#include "capture_progress.h"

namespace velorin {

class Demo;
struct WindowConfig;

// velorin-capture --jobs: the capture as several processes of this program, the cores divided
// between them (LP_NUM_THREADS each). A sequence is handed out in chunks of frames to whichever
// process is idle (chunks shrink towards the end, so all finish together); each chunk becomes a
// chunk video as --frame-range writes it, and the chunks are joined as --join joins them, with the
// soundtrack added once. --at times are dealt out among the processes. One progress display
// gathers the processes' own (JSON) progress.
//
// Returns the exit code, or -1 when the layout comes to one process: the caller captures in this
// process then.
int runCaptureJobs(const CaptureOptions& options, const std::string& assetsFolder, const std::string& soundtrack,
                   CaptureProgress& progress);

// A process of --jobs (--chunk-worker) after loading: asks for a chunk on stdout
// ({"event":"next","status":N}, N the last chunk's exit code), reads "FIRST LAST PATH" from stdin,
// captures frames FIRST..LAST as a chunk video at PATH (empty: --frames only), and again until its
// input ends. Returns the exit code.
int runChunkWorker(Demo& demo, const WindowConfig& config, const CaptureOptions& options, CaptureProgress& progress);

}  // namespace velorin
