#include "platform/fatal_error.h"

#include <cstdio>

#include <windows.h>

namespace velorin {

void fatalError(const char* message) {
    // A windowed program has no console; the line only shows where someone redirected stderr.
    std::fprintf(stderr, "Fatal error: %s\n", message);
    std::fflush(stderr);
    MessageBoxA(nullptr, message, "Fatal error", MB_ICONERROR);
    ExitProcess(1);
}

}  // namespace velorin
