/*
 * Splits an index range over threads and waits for them. The caller works on the first chunk
 * itself, so one thread fewer than the worker count is started.
 */
#include "bake_parallel.h"

#include <thread>
#include <vector>

namespace velorin {

namespace bake {

namespace {
int gForcedWorkers = 0;
}

void overrideWorkerCount(int count) { gForcedWorkers = count; }

int workerCount() {
    if (gForcedWorkers > 0) return gForcedWorkers;
    unsigned n = std::thread::hardware_concurrency();
    if (n == 0) n = 1;
    if (n > 16) n = 16;
    return static_cast<int>(n);
}

void parallelFor(int count, const std::function<void(int, int)>& body) {
    int workers = workerCount();
    if (workers > count) workers = count;
    // Also covers an empty range, for which body is not called at all.
    if (workers <= 1) {
        if (count > 0) body(0, count);
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(workers - 1));
    for (int w = 1; w < workers; ++w) {
        // Neighbouring chunks share a boundary formula, so none overlap or leave gaps: 10 items on
        // 4 workers split at 2, 5 and 7. The wide type keeps the product from overflowing.
        int begin = static_cast<int>(static_cast<long long>(count) * w / workers);
        int end = static_cast<int>(static_cast<long long>(count) * (w + 1) / workers);
        threads.emplace_back([&body, begin, end] { body(begin, end); });
    }
    body(0, static_cast<int>(static_cast<long long>(count) / workers));
    // body and the caller's data are captured by reference, so each thread must finish before
    // returning.
    for (std::thread& t : threads) t.join();
}

}  // namespace bake

}  // namespace velorin
