#include "platform/runtime.h"

#include <windows.h>

namespace velorin {

// The process heap serves every allocation; it serialises its own callers, which the texture
// workers (they allocate nothing) and the audio callbacks never contend for.

void exitProcess(int code) {
    runExitHandlers();
    ExitProcess(static_cast<UINT>(code));
}

void* memAllocZeroed(std::size_t count, std::size_t size) {
    return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, count * size);
}

void* memAlloc(std::size_t bytes) { return HeapAlloc(GetProcessHeap(), 0, bytes); }

void memFree(void* p) { HeapFree(GetProcessHeap(), 0, p); }

void* memRealloc(void* p, std::size_t bytes) {
    if (!p) return HeapAlloc(GetProcessHeap(), 0, bytes);
    return HeapReAlloc(GetProcessHeap(), 0, p, bytes);
}

void returnLargeFreedBlocksToSystem() {}

void abstractCall() { ExitProcess(0xFFFFFFFFu); }

}  // namespace velorin
