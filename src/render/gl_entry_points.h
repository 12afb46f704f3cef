#pragma once

#include "render/gl_proc.h"

// Looks up every named entry point the device uses through `lookup` (the platform's GL lookup).
// False at once if the context has no glGetStringi; otherwise looks up all of them and is false if
// any one is missing. On failure `*missing` (when given) names the first name not found, so that the
// user can be told what the driver lacks.
bool loadGlEntryPoints(GlProcLookup lookup, const char** missing = nullptr);
