#pragma once

#include <cstdint>

namespace velorin {

// Counts the heap allocations the system's own code makes on the calling thread between start and
// stop. The link of this test executable routes the allocator entry points (malloc, calloc,
// realloc, aligned_alloc and every operator new) through counting wrappers, so only calls from
// code linked into the executable count: the GL driver's and other shared libraries' own
// allocations do not (nor calls that come back into this executable's code from the driver), nor
// those of other threads.
namespace AllocationCounter {

void start();
// Returns the number of allocations since start.
int64_t stop();
// Return addresses of the first few counted allocations since start (for a failure message).
int recentCallers(void** out, int capacity);

}  // namespace AllocationCounter

}  // namespace velorin
