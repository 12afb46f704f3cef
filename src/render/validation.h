#pragma once

// The device's checks in a debug build: handles inside their tables, tables within their
// capacity, uniform lists that would overflow, and the info log of a shader that does not compile
// or a program that does not link. Each failure prints one message naming the call that was given
// the bad value. A release build (NDEBUG) compiles none of it and keeps the system's silence: a
// bad shader shows as a missing picture, as it always has. VELORIN_VALIDATION=0/1 overrides.

#if !defined(VELORIN_VALIDATION)
#if defined(NDEBUG)
#define VELORIN_VALIDATION 0
#else
#define VELORIN_VALIDATION 1
#endif
#endif

namespace velorin {

inline constexpr bool kValidation = VELORIN_VALIDATION != 0;

// "velorin: <call>: <message>" and a line break on stderr.
void validationReport(const char* call, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The same, then the process ends (abort): for values the call would read or write storage past
// its end with.
[[noreturn]] void validationFailure(const char* call, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Fails unless 0 <= index < count: `what` names the table ("texture").
void validateHandle(const char* call, const char* what, int index, int count);
// Fails unless one more record fits a table of `capacity` holding `count`.
void validateCapacity(const char* call, const char* what, int count, int capacity);

}  // namespace velorin
