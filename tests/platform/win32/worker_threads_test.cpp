/*
 * Checks the blocking worker call from the caller's side: how many threads it reports, that each
 * index runs exactly once on its own thread, and that nothing is still running at return. The jobs
 * write only to the slots of their own index in a shared Record, which the caller reads after the
 * call has come back. The processor count is compared with the value Windows reports.
 */
#include "platform/runtime/worker_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <vector>

#include <windows.h>

namespace velorin {

namespace {

struct Record {
    // Sized once in the constructor, since atomics can be neither copied nor moved and the vector
    // could not grow later.
    std::vector<std::atomic<int>> runs;
    std::vector<DWORD> threads;
    std::vector<int> finishedLate;
    explicit Record(int n) : runs(n), threads(n), finishedLate(n) {}
};

// Each job waits a little before it marks itself done, so a join that returned early shows.
void recordJob(int32_t index, void* context) {
    Record& r = *static_cast<Record*>(context);
    // Jobs 0, 3, 6 and so on sleep longest, so low indices tend to finish after higher ones.
    Sleep(index % 3 == 0 ? 30 : 1);
    r.threads[index] = GetCurrentThreadId();
    r.finishedLate[index] = 1;
    r.runs[index].fetch_add(1);
}

}  // namespace

TEST(WorkerThreads, EveryIndexRunsOnceOnAThreadOfItsOwnAndIsJoined) {
    // 100 workers take two waits of at most 64 handles each.
    for (int32_t count : {1, 2, 63, 64, 65, 100, kMaxWorkerThreads}) {
        Record r(count);
        const int32_t onThreads = runWorkerThreads(count, recordJob, &r);
        EXPECT_EQ(onThreads, count);
        std::set<DWORD> distinct;
        for (int32_t k = 0; k < count; ++k) {
            EXPECT_EQ(r.runs[k].load(), 1) << "job " << k << " of " << count;
            EXPECT_EQ(r.finishedLate[k], 1) << "job " << k << " of " << count << " not finished at return";
            EXPECT_NE(r.threads[k], GetCurrentThreadId());
            distinct.insert(r.threads[k]);
        }
        EXPECT_EQ(static_cast<int32_t>(distinct.size()), count) << count << " workers shared threads";
    }
}

TEST(WorkerThreads, CountsOutsideTheRangeAreClamped) {
    Record none(1);
    EXPECT_EQ(runWorkerThreads(0, recordJob, &none), 0);
    EXPECT_EQ(runWorkerThreads(-3, recordJob, &none), 0);
    EXPECT_EQ(none.runs[0].load(), 0);

    // Ten slots past the limit, so a job started beyond it would show as a count of 1 instead of
    // writing outside the vectors.
    Record many(kMaxWorkerThreads + 10);
    EXPECT_EQ(runWorkerThreads(kMaxWorkerThreads + 10, recordJob, &many), kMaxWorkerThreads);
    for (int32_t k = 0; k < kMaxWorkerThreads + 10; ++k)
        EXPECT_EQ(many.runs[k].load(), k < kMaxWorkerThreads ? 1 : 0) << "job " << k;
}

TEST(WorkerThreads, ProcessorCountIsTheSystemsOwn) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(systemProcessorCount(), static_cast<int32_t>(info.dwNumberOfProcessors));
    EXPECT_GE(systemProcessorCount(), 1);
}

}  // namespace velorin
