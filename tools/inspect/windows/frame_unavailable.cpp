#include <cstdio>

// The Windows build has no offscreen OpenGL context to render a frame into, and its linker leaves
// no weak reference unresolved: `frame` answers here that it is not part of this build.
int inspectFrame(int, char**) {
    std::fprintf(stderr, "velorin-inspect frame: not available in the Windows build (no offscreen context)\n");
    return 2;
}
