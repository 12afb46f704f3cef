#include "job_plan.h"

#include <sched.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "json_text.h"

namespace velorin {

JobLayout chooseJobLayout(int requested, int cores, int64_t units, int64_t memoryLimit) {
    cores = std::max(cores, 1);
    const int64_t wanted = requested > 0 ? requested : std::min<int64_t>(cores, std::max<int64_t>(memoryLimit, 1));
    JobLayout layout;
    layout.processes = static_cast<int>(std::max<int64_t>(1, std::min(wanted, units)));
    // Rounded up: fewer processes than cores (memory, few frames) still keep every core busy.
    layout.threadsEach = std::max(1, (cores + layout.processes - 1) / layout.processes);
    // On a few cores auto gives a process two: while one thread waits for its process to set up
    // the next pass, the other keeps the core busy (on two cores 2 x 2 drew 1.79 frames a second at
    // 1280x720 High, 2 x 1 drew 1.70). On many, a process a core with one thread is the most: the
    // processes' own waits are filled by the others, and more threads only contend for the
    // memory (on 15 cores, 26 s for 300 frames as 15 x 1 where 14 x 2 and 15 x 2 took 26.5 to 27).
    if (requested <= 0 && cores > 1 && cores <= 4) layout.threadsEach = std::max(layout.threadsEach, 2);
    return layout;
}

int64_t processesThatFit(int64_t footprint) {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    int64_t kilobytes = 0;
    while (meminfo >> key >> kilobytes) {
        // An eighth is left for whatever else grows meanwhile (the footprint is already a peak,
        // reached only while loading); should memory run out all the same, the kernel takes one of
        // ours first and its chunk goes to another.
        if (key == "MemAvailable:") return std::max<int64_t>(1, kilobytes * 896 / std::max<int64_t>(footprint, 1));
        meminfo.ignore(64, '\n');
    }
    return 1;
}

int64_t captureFootprint(int width, int height, bool stereo) {
    // Measured at 1280x720 and 1920x1080 High: 1.2 and 1.4 GB resident at the peak, 1.0 at 160x90.
    constexpr int64_t kBase = int64_t{1100} << 20;
    constexpr int64_t kPerPixel = 200;
    return kBase + kPerPixel * width * height * (stereo ? 2 : 1);
}

int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

FrameSpan firstShare(const FrameSpan& span, int index, int processes) {
    const int64_t n = span.count(), p = std::max(processes, 1);
    return FrameSpan{span.first + n * index / p, span.first + n * (index + 1) / p};
}

int64_t splitPoint(int64_t inFlight, int64_t end) {
    const int64_t behind = end - inFlight - 1;
    return behind < 1 ? end : inFlight + 1 + behind / 2;
}

std::vector<int32_t> timesOfProcess(const std::vector<int32_t>& times, int index, int processes) {
    std::vector<int32_t> mine;
    for (std::size_t i = static_cast<std::size_t>(index); i < times.size(); i += static_cast<std::size_t>(processes))
        mine.push_back(times[i]);
    return mine;
}

}  // namespace velorin

namespace velorin {

long jsonNumberField(const std::string& line, const std::string& name) {
    const Json event = Json::parse(line, nullptr, false);
    if (!event.is_object()) return -1;
    const auto field = event.find(name);
    return field != event.end() && field->is_number_integer() ? field->get<long>() : -1;
}

}  // namespace velorin
