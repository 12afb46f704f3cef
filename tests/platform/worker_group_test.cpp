// A worker group runs behind its caller: start returns while the jobs still run, join waits for all
// of them, and every index runs exactly once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/runtime/worker_threads.h"

namespace velorin {

namespace {

struct Gate {
    std::atomic<bool> open{false};
    std::vector<std::atomic<int>> runs;
    explicit Gate(int n) : runs(n) {}
};

// Every job waits until the caller opens the gate, which it can only do once start has returned.
void waitAtGate(int32_t index, void* context) {
    Gate& gate = *static_cast<Gate*>(context);
    while (!gate.open.load()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    gate.runs[index].fetch_add(1);
}

}  // namespace

TEST(WorkerGroup, StartReturnsWhileJobsRunAndJoinWaitsForEveryIndexOnce) {
    for (const int32_t count : {1, 2, 7}) {
        Gate gate(count);
        WorkerGroup group;
        EXPECT_EQ(startWorkerGroup(group, count, waitAtGate, &gate), count);
        for (int32_t k = 0; k < count; ++k) EXPECT_EQ(gate.runs[k].load(), 0) << "job " << k << " ran past the gate";
        gate.open.store(true);
        joinWorkerGroup(group);
        for (int32_t k = 0; k < count; ++k) EXPECT_EQ(gate.runs[k].load(), 1) << "job " << k << " of " << count;
        EXPECT_EQ(group.count, 0);
    }
}

TEST(WorkerGroup, CountsOutsideTheRangeAreClamped) {
    Gate gate(kMaxWorkerThreads + 3);
    gate.open.store(true);
    WorkerGroup group;
    EXPECT_EQ(startWorkerGroup(group, -2, waitAtGate, &gate), 0);
    joinWorkerGroup(group);
    EXPECT_EQ(startWorkerGroup(group, kMaxWorkerThreads + 3, waitAtGate, &gate), kMaxWorkerThreads);
    joinWorkerGroup(group);
    for (int32_t k = 0; k < kMaxWorkerThreads + 3; ++k)
        EXPECT_EQ(gate.runs[k].load(), k < kMaxWorkerThreads ? 1 : 0) << "job " << k;
}

}  // namespace velorin
