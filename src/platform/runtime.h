#pragma once

#include <cstddef>
#include <cstdint>

namespace velorin {

// Process-wide runtime support: exit handlers, heap wrappers, byte copy/fill and the two exits that
// end the process. This header pulls in no platform library, so every layer may use it.

using ExitHandler = void (*)();

struct ExitHandlerTable {
    int32_t capacity = 0;
    int32_t count = 0;
    ExitHandler* handlers = nullptr;
};

extern ExitHandlerTable gExitHandlers;

// Allocates the 128-slot table once; called first thing at process start.
void initExitHandlerTable();
// 0 when stored, -1 when the table is full (the handler is then dropped).
int registerExitHandler(ExitHandler handler);
// First registered, first run; null slots are skipped; the table is left as it is.
void runExitHandlers();
// Runs the exit handlers, then ends the process with `code`.
[[noreturn]] void exitProcess(int code);

// Heap wrappers over the system heap (the C allocator on POSIX, the process heap on Windows).
// Neither allocation checks `count * size` for overflow; callers rely on their allocations
// succeeding.
void* memAllocZeroed(std::size_t count, std::size_t size);
void* memAlloc(std::size_t bytes);
void memFree(void* p);
void* memRealloc(void* p, std::size_t bytes);

// From here on, freed heap blocks of 64 KiB or more go straight back to the system. The software GL
// driver bins each frame's commands into blocks of that size and frees them when the frame is drawn;
// kept in the heap, they would pin resident memory at the busiest frame so far. Call once loading is
// done, before the first frame: until then the C library's own policy (it raises its threshold after
// large frees and reuses that heap space) keeps the load's many large buffers cheaper. (On Windows
// this is left to the process heap, which decommits free space by its own thresholds.)
void returnLargeFreedBlocksToSystem();

// Byte copy from the first byte upward (ranges must not overlap) and a word-wise byte fill.
void* copyBytes(void* dst, const void* src, std::size_t count);
void* fillBytes(void* dst, int value, std::size_t count);

// Ends the process from an abstract operation: exit code 0xFFFFFFFF (a POSIX parent sees 255),
// no message, no exit handlers. Calls of pure virtual functions come here too (runtime.cpp).
// (Operating-system services the lower layers need: runtime/worker_threads.h, runtime/file_read.h.)
[[noreturn]] void abstractCall();

}  // namespace velorin
