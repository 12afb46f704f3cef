#pragma once

namespace velorin {

// Shows `message` in a box titled "Fatal error" when a display is available, always writes it to
// stderr, and ends the process with exit code 1 without running the exit handlers.
[[noreturn]] void fatalError(const char* message);

}  // namespace velorin
