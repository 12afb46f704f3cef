/*
 * Counts heap allocations on one thread by standing between the program and its allocator. Each
 * wrapper passes its caller's address to a shared note function, then calls the real allocator
 * with unchanged arguments. The note function counts only between start and stop, and skips calls
 * with a GL driver library on the stack. The state is thread-local, so start, stop and
 * recentCallers must run on the thread being measured.
 */
#include "allocation_counter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <cstddef>
#include <cstring>
#include <new>

namespace velorin {

namespace {

constexpr int kCallerCapacity = 16;

thread_local bool tCounting = false;
thread_local int64_t tCount = 0;
thread_local void* tCallers[kCallerCapacity];

// Set during a stack walk: an allocation made by the walk can come back through the wrappers, and
// without this flag would start another walk, without end.
thread_local bool tWalking = false;

// The software GL driver compiles shaders on the calling thread, and its compiler's string code
// can resolve to template instances linked into this executable: those allocations belong to the
// driver, found by a driver library among the callers.
bool calledFromGlDriver() {
    void* frames[48];
    const int n = backtrace(frames, 48);
    for (int i = 2; i < n; ++i) {
        Dl_info info;
        // An address outside any loaded library has no name to compare and is passed over.
        if (!dladdr(frames[i], &info) || !info.dli_fname) continue;
        const char* name = info.dli_fname;
        if (std::strstr(name, "_dri.so") || std::strstr(name, "libLLVM") || std::strstr(name, "libGLX") ||
            std::strstr(name, "libEGL") || std::strstr(name, "libgallium") || std::strstr(name, "libglapi"))
            return true;
    }
    return false;
}

inline void noteAllocation(void* caller) {
    if (!tCounting || tWalking) return;
    tWalking = true;  // the walk itself may allocate
    const bool driver = calledFromGlDriver();
    tWalking = false;
    if (driver) return;
    // tCount is the next free slot until the array is full; a 17th allocation is counted but its
    // caller is not kept.
    if (tCount < kCallerCapacity) tCallers[tCount] = caller;
    ++tCount;
}

}  // namespace

namespace AllocationCounter {

void start() {
    // The first walk loads the unwinder; do it before counting.
    void* frames[4];
    backtrace(frames, 4);
    tCount = 0;
    tCounting = true;
}

int64_t stop() {
    tCounting = false;
    return tCount;
}

// Works after stop too, which leaves the count and callers in place until the next start. With 3
// allocations counted and room for 8, it writes and returns 3.
int recentCallers(void** out, int capacity) {
    int n = 0;
    for (; n < capacity && n < kCallerCapacity && n < tCount; ++n) out[n] = tCallers[n];
    return n;
}

}  // namespace AllocationCounter

}  // namespace velorin

using namespace velorin;

// The wrapped entry points (see --wrap in this folder's CMakeLists.txt).
extern "C" {
// With the linker's --wrap, a reference to malloc goes to __wrap_malloc, and __real_malloc names
// the original. The operator new forms go by their mangled names: _Znwm is new, _Znam is new[].
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* p, std::size_t size);
void* __real_aligned_alloc(std::size_t alignment, std::size_t size);
void* __real__Znwm(std::size_t size);
void* __real__Znam(std::size_t size);
void* __real__ZnwmRKSt9nothrow_t(std::size_t size, const std::nothrow_t& tag);
void* __real__ZnamRKSt9nothrow_t(std::size_t size, const std::nothrow_t& tag);
void* __real__ZnwmSt11align_val_t(std::size_t size, std::align_val_t alignment);
void* __real__ZnamSt11align_val_t(std::size_t size, std::align_val_t alignment);

void* __wrap_malloc(std::size_t size) {
    // The address is taken here because inside noteAllocation it could be the wrapper's own.
    // Noting comes first, so a request that fails is counted as well.
    noteAllocation(__builtin_return_address(0));
    return __real_malloc(size);
}
void* __wrap_calloc(std::size_t count, std::size_t size) {
    noteAllocation(__builtin_return_address(0));
    return __real_calloc(count, size);
}
// One call counts once, even if the block is resized in place.
void* __wrap_realloc(void* p, std::size_t size) {
    noteAllocation(__builtin_return_address(0));
    return __real_realloc(p, size);
}
void* __wrap_aligned_alloc(std::size_t alignment, std::size_t size) {
    noteAllocation(__builtin_return_address(0));
    return __real_aligned_alloc(alignment, size);
}
void* __wrap__Znwm(std::size_t size) {
    noteAllocation(__builtin_return_address(0));
    return __real__Znwm(size);
}
void* __wrap__Znam(std::size_t size) {
    noteAllocation(__builtin_return_address(0));
    return __real__Znam(size);
}
void* __wrap__ZnwmRKSt9nothrow_t(std::size_t size, const std::nothrow_t& tag) {
    noteAllocation(__builtin_return_address(0));
    return __real__ZnwmRKSt9nothrow_t(size, tag);
}
void* __wrap__ZnamRKSt9nothrow_t(std::size_t size, const std::nothrow_t& tag) {
    noteAllocation(__builtin_return_address(0));
    return __real__ZnamRKSt9nothrow_t(size, tag);
}
void* __wrap__ZnwmSt11align_val_t(std::size_t size, std::align_val_t alignment) {
    noteAllocation(__builtin_return_address(0));
    return __real__ZnwmSt11align_val_t(size, alignment);
}
void* __wrap__ZnamSt11align_val_t(std::size_t size, std::align_val_t alignment) {
    noteAllocation(__builtin_return_address(0));
    return __real__ZnamSt11align_val_t(size, alignment);
}
}
