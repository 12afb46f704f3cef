#pragma once

#include <string>
#include <vector>

#include "capture_options.h"
#include "capture_progress.h"

namespace velorin {

class Demo;
struct WindowConfig;

// velorin-capture --jobs: the capture as several processes of this program, the cores divided
// between them (LP_NUM_THREADS each). A sequence starts as one equal share of its frames a process;
// a process done with its share takes the second half of what is left of the largest chunk still
// rendering (that one's end moved nearer), so all finish together with few chunks. Each chunk
// becomes a chunk video as --frame-range writes it, and the chunks are joined as --join joins
// them, with the soundtrack added once. --at times are dealt out among the processes. One progress display
// gathers the processes' own (JSON) progress.
//
// Returns the exit code, or -1 when the layout comes to one process: the caller captures in this
// process then.
int runCaptureJobs(const CaptureOptions& options, const std::string& assetsFolder, const std::string& soundtrack,
                   CaptureProgress& progress);

// A process of --jobs (--shared-textures FD): its loading takes the texture sets from the region its
// parent cuts them into, mapped from the inherited descriptor, which is closed (ignored when it is
// no such region).
void takeSharedTextureSets(int fd);

// A process of --jobs (--chunk-worker) after loading: asks for a chunk on stdout
// ({"event":"next","status":N,"first":F,"end":E}: the last chunk's exit code and the frames it
// wrote, F to E-1), reads "FIRST LAST PATH" from stdin, captures frames FIRST..LAST as a chunk
// video at PATH (empty: --frames only), and again until its input ends. "end N" on stdin while a
// chunk renders ends it before frame N, or after the frame begun if that is later; the answer
// {"event":"end","first":F,"end":E} gives the chunk's end from then on. Returns the exit code.
int runChunkWorker(Demo& demo, const WindowConfig& config, const CaptureOptions& options, CaptureProgress& progress);

}  // namespace velorin
