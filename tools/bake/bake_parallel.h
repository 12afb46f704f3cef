#pragma once
#include <functional>

namespace velorin {

namespace bake {

// Number of worker threads the baker uses (all cores, at least one).
int workerCount();

// Forces the worker count (0 restores all cores). Results must not depend on it; tests check that.
void overrideWorkerCount(int count);

// Runs body(begin, end) over [0, count) split into contiguous chunks, one per worker, and waits.
// Each index must be independent of the others, so the result is the same for any thread count.
void parallelFor(int count, const std::function<void(int, int)>& body);

}  // namespace bake

}  // namespace velorin
