#include "platform/runtime.h"

#include <unistd.h>

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace velorin {

void exitProcess(int code) {
    runExitHandlers();
    // _exit: the exit handlers are the whole of our teardown; C++ static destructors must not run
    // on state the handlers have already returned.
    _exit(code);
}

void* memAllocZeroed(std::size_t count, std::size_t size) { return std::calloc(count ? count : 1, size ? size : 1); }

void* memAlloc(std::size_t bytes) { return std::malloc(bytes ? bytes : 1); }

void memFree(void* p) { std::free(p); }

void* memRealloc(void* p, std::size_t bytes) {
    if (!p) return memAlloc(bytes);
    return std::realloc(p, bytes ? bytes : 1);
}

void returnLargeFreedBlocksToSystem() {
#if defined(__GLIBC__)
    // Blocks at or above the threshold are mapped on their own and unmapped when freed. Setting it
    // also stops the C library from raising it after large frees.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
}

void abstractCall() { _exit(0xFF); }

}  // namespace velorin
