#include "platform/runtime.h"

namespace velorin {

// The parts of the runtime that are the same everywhere; the heap, the exits and the other calls
// into the operating system are in runtime/<os>/.

ExitHandlerTable gExitHandlers;

void initExitHandlerTable() {
    if (gExitHandlers.handlers) return;
    gExitHandlers.capacity = 128;
    gExitHandlers.count = 0;
    gExitHandlers.handlers = static_cast<ExitHandler*>(memAllocZeroed(128, sizeof(ExitHandler)));
}

int registerExitHandler(ExitHandler handler) {
    if (!gExitHandlers.handlers) initExitHandlerTable();
    if (gExitHandlers.count >= gExitHandlers.capacity) return -1;
    gExitHandlers.handlers[gExitHandlers.count++] = handler;
    return 0;
}

void runExitHandlers() {
    for (int32_t i = 0; i < gExitHandlers.count; ++i)
        if (gExitHandlers.handlers[i]) gExitHandlers.handlers[i]();
}

void* copyBytes(void* dst, const void* src, std::size_t count) {
    auto* d = static_cast<unsigned char*>(dst);
    const auto* s = static_cast<const unsigned char*>(src);
    for (std::size_t i = 0; i < count; ++i) d[i] = s[i];
    return dst;
}

void* fillBytes(void* dst, int value, std::size_t count) {
    if (count == 0) return dst;
    const uint32_t word = static_cast<uint32_t>(value & 0xFF) * 0x01010101u;
    auto* bytes = static_cast<unsigned char*>(dst);
    std::size_t words = count / 4;
    for (std::size_t i = 0; i < words; ++i) {
        // memcpy-free unaligned store: the destination may start anywhere.
        bytes[i * 4 + 0] = static_cast<unsigned char>(word);
        bytes[i * 4 + 1] = static_cast<unsigned char>(word >> 8);
        bytes[i * 4 + 2] = static_cast<unsigned char>(word >> 16);
        bytes[i * 4 + 3] = static_cast<unsigned char>(word >> 24);
    }
    for (std::size_t i = words * 4; i < count; ++i) bytes[i] = static_cast<unsigned char>(value);
    return dst;
}

}  // namespace velorin

using namespace velorin;

// The C++ runtime fills the table slot of every pure virtual function with this entry; its own
// version prints a line and aborts. Defined in the program, ours takes precedence, so a call of an
// abstract operation ends the process the one way the system defines for it.
extern "C" [[noreturn]] void __cxa_pure_virtual() { abstractCall(); }
