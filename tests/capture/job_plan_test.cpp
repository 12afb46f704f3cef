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
        {0, 15, 300, 100, 14, 2},  // auto: a process a core but one, two rasteriser threads each
        {0, 4, 300, 100, 4, 2},    // four cores or fewer: a process each
        {0, 2, 300, 100, 2, 2},    // taskset -c 0,1
        {0, 15, 300, 9, 9, 2},     // auto within the memory there is, every core still busy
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

// Hands out every chunk as the runner does, whichever process asks.
std::vector<FrameSpan> handOut(int64_t first, int64_t end, int processes, int64_t smallest) {
    std::vector<FrameSpan> chunks;
    for (int64_t next = first; next < end;) {
        chunks.push_back(nextChunk(next, end - next, processes, smallest));
        next = chunks.back().end;
    }
    return chunks;
}

TEST(JobChunks, TileTheSpanAndShrinkTowardsTheEnd) {
    struct Case {
        int64_t first, end;
        int processes;
        int64_t smallest;
    };
    const Case cases[] = {{0, 300, 15, 4}, {1860, 2160, 2, 4}, {0, 5310, 15, 4}, {7, 10, 8, 4}, {0, 1, 3, 4}};
    for (const Case& c : cases) {
        const std::vector<FrameSpan> chunks = handOut(c.first, c.end, c.processes, c.smallest);
        ASSERT_FALSE(chunks.empty());
        EXPECT_EQ(chunks.front().first, c.first);
        EXPECT_EQ(chunks.back().end, c.end);
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            // No chunk shorter than the smallest, unless the whole span is.
            EXPECT_GE(chunks[i].count(), std::min<int64_t>(c.smallest, c.end - c.first));
            if (i == 0) continue;
            EXPECT_EQ(chunks[i].first, chunks[i - 1].end) << "gap or overlap before chunk " << i;
            // The last one takes the rest, less than two of the smallest.
            if (i + 1 < chunks.size())
                EXPECT_LE(chunks[i].count(), chunks[i - 1].count()) << "chunk " << i << " grew";
            else
                EXPECT_TRUE(chunks[i].count() <= chunks[i - 1].count() || chunks[i].count() < 2 * c.smallest)
                    << "last chunk " << chunks[i].count();
        }
    }
    // Enough chunks that every process gets several, and the first ones a fair share.
    const std::vector<FrameSpan> tenSeconds = handOut(0, 300, 15, 4);
    EXPECT_GE(tenSeconds.size(), std::size_t{30});
    EXPECT_EQ(tenSeconds.front().count(), 10);
    EXPECT_EQ(tenSeconds.back().count(), 5) << "300 frames end in 4s and the rest, 5";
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
