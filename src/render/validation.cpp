/*
 * Prints diagnostics to stderr and ends the process when a check fails. Both variadic functions
 * hand their arguments to one printer, and both checks go through validationFailure, so a check
 * that returns has passed.
 */
#include "render/validation.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace velorin {

namespace {

void print(const char* call, const char* format, va_list arguments) {
    std::fprintf(stderr, "velorin: %s: ", call);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    // Flushed here because the abort that may follow need not flush open streams.
    std::fflush(stderr);
}

}  // namespace

void validationReport(const char* call, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    print(call, format, arguments);
    va_end(arguments);
}

void validationFailure(const char* call, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    print(call, format, arguments);
    va_end(arguments);
    std::abort();
}

void validateHandle(const char* call, const char* what, int index, int count) {
    if (index < 0 || index >= count)
        validationFailure(call, "%s handle %d is not one of the %d made so far", what, index, count);
}

// A count equal to the capacity already fails.
void validateCapacity(const char* call, const char* what, int count, int capacity) {
    if (count >= capacity) validationFailure(call, "the %s table is full (%d records)", what, capacity);
}

}  // namespace velorin
