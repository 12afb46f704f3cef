#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "video_plan.h"

namespace velorin {

// How `--jobs` shares the machine: how many capture processes, and how many rasteriser threads
// each (LP_NUM_THREADS). Pure, so the choice can be checked without rendering.

struct JobLayout {
    int processes = 1;
    int threadsEach = 0;  // LP_NUM_THREADS of each process
};

// `requested` processes (0: auto) on `cores` usable cores for `units` pieces of work (frames of a
// sequence, --at times). Auto runs one process a core, with one rasteriser thread each beyond four
// cores and two on four or fewer (see the definition for the measurements). Never more processes
// than units; the cores are divided among the processes, rounded up, at least one thread each.
// With `memoryLimit` processes at most (auto only; an N asked for is taken as asked).
JobLayout chooseJobLayout(int requested, int cores, int64_t units, int64_t memoryLimit);

// How many processes of `footprint` bytes each fit in seven eighths of the memory the system has
// available now (MemAvailable), at least 1.
int64_t processesThatFit(int64_t footprint);

// About what one capture process holds at this size: the textures, meshes and driver (about a
// gigabyte at any size) plus the render targets, which grow with the pixels (twice in stereo).
int64_t captureFootprint(int width, int height, bool stereo);

// The cores this process may run on (its affinity mask, as taskset sets it), at least 1.
int usableCores();

// The share of `span` the job runner hands out `index`-th of `processes`: equal shares in order,
// tiling the span.
FrameSpan firstShare(const FrameSpan& span, int index, int processes);

// Where a chunk rendering frame `inFlight`, ending before `end`, is cut for an idle process to
// take the rest: after the frame in flight and half of those behind it, the other half (the larger
// when they are odd) going to the idle process, which has its encoder to start. `end` when no
// frame is behind the one in flight.
int64_t splitPoint(int64_t inFlight, int64_t end);

// The --at times process `index` of `processes` renders: every processes-th time from its own
// index on, ascending, so each process sees later shots only after earlier ones.
std::vector<int32_t> timesOfProcess(const std::vector<int32_t>& times, int index, int processes);

// The value of a whole-number field ("step":12) of a one-line JSON event of the capture's progress;
// -1 when the line is no JSON object or the field is missing or holds anything else.
long jsonNumberField(const std::string& line, const std::string& name);

}  // namespace velorin
