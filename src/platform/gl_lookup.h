#pragma once

namespace velorin {

// Address of an OpenGL entry point in the current context, or nullptr.
using GlProc = void (*)();
using GlProcLookup = GlProc (*)(const char* name);

GlProc lookupGlProc(const char* name);

}  // namespace velorin
