// How --jobs shares out a capture: processes and threads from the cores and the memory, the chunks
// handed to idle processes, the --at times dealt out, and the command line around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "capture_options.h"
#include "job_plan.h"

namespace velorin {

namespace {

cli::ParseResult parse(std::vector<const char*> args, CaptureOptions& options) {
    return parseCaptureOptions(static_cast<int>(args.size()), args.data(), options);
}

}  // namespace

TEST(JobLayout, CoresAreDividedAmongTheProcesses) {
    struct Case {
        int requested, cores;
        int64_t units, memoryLimit;
        int processes, threadsEach;
    };
    const Case cases[] = {
        // clang-format off
        {0, 15, 300, 100, 15, 1},  // auto: a process a core, one rasteriser thread each
        {0, 4, 300, 100, 4, 2},    // four cores or fewer: two threads each
        {0, 2, 300, 100, 2, 2},    // taskset -c 0,1
        {0, 15, 300, 9, 9, 2},     // auto within the memory there is, every core still busy
        {0, 16, 300, 6, 6, 3},     // threads rounded up
        {0, 15, 4, 100, 4, 4},     // never more processes than frames; the cores still divided
        {0, 15, 1, 100, 1, 15},    // one frame: one process with every core
        {0, 1, 300, 100, 1, 1},    // one core: nothing to fill
        {5, 15, 300, 100, 5, 3},   // asked for: the cores divided evenly
        {7, 15, 300, 2, 7, 3},     // asked for: taken as asked, memory or not; threads rounded up
        {20, 15, 300, 100, 20, 1}, // more processes than cores: one thread each
        {0, 0, 300, 0, 1, 1},      // nothing known: one process, one thread
        // clang-format on
    };
    for (const Case& c : cases) {
        const JobLayout layout = chooseJobLayout(c.requested, c.cores, c.units, c.memoryLimit);
        EXPECT_EQ(layout.processes, c.processes) << c.requested << " on " << c.cores << " cores, " << c.units;
        EXPECT_EQ(layout.threadsEach, c.threadsEach) << c.requested << " on " << c.cores << " cores, " << c.units;
    }
}

TEST(JobLayout, MachineFiguresAreSane) {
    EXPECT_GE(usableCores(), 1);
    EXPECT_GE(processesThatFit(int64_t{1} << 62), 1) << "at least one process, however little memory";
    EXPECT_GT(processesThatFit(int64_t{1} << 20), processesThatFit(int64_t{1} << 30));
    EXPECT_GT(captureFootprint(1920, 1080, false), captureFootprint(1280, 720, false));
    EXPECT_GT(captureFootprint(1280, 720, true), captureFootprint(1280, 720, false));
}

TEST(JobChunks, FirstSharesTileTheSpanEvenly) {
    struct Case {
        int64_t first, end;
        int processes;
    };
    const Case cases[] = {{0, 300, 14}, {1860, 2160, 2}, {0, 10620, 14}, {7, 10, 3}, {5, 6, 1}};
    for (const Case& c : cases) {
        int64_t next = c.first, smallest = c.end, largest = 0;
        for (int i = 0; i < c.processes; ++i) {
            const FrameSpan share = firstShare(FrameSpan{c.first, c.end}, i, c.processes);
            EXPECT_EQ(share.first, next) << "gap or overlap before share " << i << " of " << c.processes;
            next = share.end;
            smallest = std::min<int64_t>(smallest, share.count());
            largest = std::max<int64_t>(largest, share.count());
        }
        EXPECT_EQ(next, c.end);
        EXPECT_GE(smallest, 1);
        EXPECT_LE(largest - smallest, 1) << c.end - c.first << " frames over " << c.processes;
    }
}

TEST(JobChunks, SplitLeavesTheFrameInFlightAndHalfTheRest) {
    struct Case {
        int64_t inFlight, end, cut;
    };
    const Case cases[] = {
        {10, 11, 11},   // on its last frame: nothing to give
        {10, 12, 11},   // one behind: it goes
        {10, 13, 12},   // two: one each
        {10, 14, 12},   // three: the larger half goes, the taker starts its encoder
        {0, 300, 150},  // a whole share just begun
        {10, 10, 10},   // done already
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitPoint(c.inFlight, c.end), c.cut) << "frame " << c.inFlight << " in flight, end " << c.end;
}

TEST(JobChunks, AtTimesAreDealtOutAscendingEachOnce) {
    const std::vector<int32_t> times = {0, 1000, 2000, 63000, 64000, 100500, 177000};
    for (int processes : {1, 2, 3, 7}) {
        std::vector<int32_t> all;
        for (int p = 0; p < processes; ++p) {
            const std::vector<int32_t> mine = timesOfProcess(times, p, processes);
            EXPECT_FALSE(mine.empty());
            EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end()));
            all.insert(all.end(), mine.begin(), mine.end());
        }
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, times) << processes << " processes";
    }
    EXPECT_EQ(timesOfProcess(times, 1, 3), (std::vector<int32_t>{1000, 64000}));
}

TEST(JobOptions, JobsAreReadAndRefusedWhereOneProcessIsNeeded) {
    CaptureOptions automatic;
    ASSERT_EQ(parse({"--video", "a.mkv", "--fps", "30", "--jobs", "auto"}, automatic).status, cli::Parsed::Run);
    EXPECT_EQ(automatic.jobs, 0);
    CaptureOptions four;
    ASSERT_EQ(parse({"--at", "0,1000", "--jobs=4"}, four).status, cli::Parsed::Run);
    EXPECT_EQ(four.jobs, 4);
    CaptureOptions plain;
    ASSERT_EQ(parse({"--at", "0"}, plain).status, cli::Parsed::Run);
    EXPECT_EQ(plain.jobs, 1) << "one process unless asked";
    EXPECT_FALSE(plain.chunkWorker);

    struct Refusal {
        std::vector<const char*> args;
        const char* mentions;
    };
    const std::vector<Refusal> refused = {
        {{"--video", "a.mkv", "--fps", "30", "--jobs", "0"}, "--jobs"},
        {{"--video", "a.mkv", "--fps", "30", "--jobs", "257"}, "--jobs"},
        {{"--video", "a.mkv", "--fps", "30", "--jobs", "all"}, "--jobs"},
        {{"--video", "a.mkv", "--fps", "30", "--jobs", "2", "--report", "r.json"}, "--report"},
        {{"--video", "a.mkv", "--fps", "30", "--jobs", "2", "--profile"}, "--profile"},
        {{"--video", "a.mkv", "--join", "b.mkv", "--jobs", "2"}, "--join"},
    };
    for (const Refusal& r : refused) {
        CaptureOptions o;
        const cli::ParseResult result = parse(r.args, o);
        EXPECT_EQ(result.status, cli::Parsed::Refused) << r.mentions;
        EXPECT_NE(result.text.find(r.mentions), std::string::npos) << result.text;
    }
}

TEST(JobOptions, ProgressEventsAreReadByField) {
    const std::string line = R"({"event":"frame","done":12,"frames":30,"timeMs":38400,"fps":3.2})";
    EXPECT_EQ(jsonNumberField(line, "done"), 12);
    EXPECT_EQ(jsonNumberField(line, "timeMs"), 38400);
    EXPECT_EQ(jsonNumberField(line, "frames"), 30);
    EXPECT_EQ(jsonNumberField(line, "step"), -1);
    EXPECT_EQ(jsonNumberField(R"({"event":"next","status":130})", "status"), 130);
    // A member of the event itself, whole: a nested one, a fraction, a string or a cut line reads as
    // missing, not as some number.
    EXPECT_EQ(jsonNumberField(R"({"event":"done","chunk":{"frames":9},"frames":3})", "frames"), 3);
    EXPECT_EQ(jsonNumberField(R"({"event":"frame","fps":3.2})", "fps"), -1);
    EXPECT_EQ(jsonNumberField(R"({"event":"frame","done":"12"})", "done"), -1);
    EXPECT_EQ(jsonNumberField(R"({"event":"frame","done":12)", "done"), -1);
    EXPECT_EQ(jsonNumberField("", "done"), -1);
}

}  // namespace velorin
