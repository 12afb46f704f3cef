#pragma once

namespace velorin {

// How the device reaches GL entry points: the platform's lookup by name is handed in when the
// device starts, so this layer never depends on a particular window system.
using GlProc = void (*)();
using GlProcLookup = GlProc (*)(const char* name);

// The lookup the entry points were last loaded with (null before that); diagnostics use it for
// the calls the device itself never makes.
GlProcLookup glProcLookup();

// Looks up every named entry point the device uses through `lookup` (the platform's GL lookup).
// False at once if the context has no glGetStringi; otherwise looks up all of them and is false if
// any one is missing. On failure `*missing` (when given) names the first name not found, so that the
// user can be told what the driver lacks.
bool loadGlEntryPoints(GlProcLookup lookup, const char** missing = nullptr);

}  // namespace velorin
