#pragma once

#include <string>

#include "render/gl_proc.h"

namespace velorin {

// A diagnostic for tools and tests: the errors the GL driver reports through its debug output
// (GL_DEBUG_OUTPUT, core since OpenGL 4.3), collected as they happen. glGetError would need a call
// after every GL call to say where an error came from; the driver's own message names the function
// that raised it, and synchronous output delivers it inside that call.
//
// Start it once a context is current; errors are counted from then on in every later call.

// Installs the callback (found through `lookup`) and switches the output on. False (and nothing collected) when the
// context offers no debug output.
bool startGlErrorLog(GlProcLookup lookup);
bool glErrorLogActive();

// Errors reported since the log was started or last cleared: calls the driver refused (what
// glGetError reports), not shaders that fail to compile, which come back through their own log.
int glErrorCount();
// The driver's messages of those errors, one a line (the first kGlErrorMessagesKept of them).
std::string describeGlErrors();
void clearGlErrors();

inline constexpr int kGlErrorMessagesKept = 16;

}  // namespace velorin
