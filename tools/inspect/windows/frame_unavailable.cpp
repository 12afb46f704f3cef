#include <cstdio>

#include "inspect_command.h"

namespace velorin {

// The Windows build has no offscreen OpenGL context to load the demo into: `frame` is listed, so
// that the command line reads as on Linux, and says what it lacks when asked to run.

CLI::App* addFrameCommand(CLI::App& app, InspectRequest&) {
    return cli::addSubcommand(app, "frame",
                              "Not in the Windows build: it needs the offscreen OpenGL context of the Linux build",
                              "  velorin-inspect frame --at 63000   (Linux build)");
}

int runFrame(const InspectRequest&) {
    std::fprintf(stderr, "velorin-inspect: frame is not available in the Windows build (no offscreen context)\n");
    return cli::kExitUsage;
}

}  // namespace velorin
