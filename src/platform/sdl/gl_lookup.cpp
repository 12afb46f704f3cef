#include "platform/gl_lookup.h"

#include <SDL.h>

GlProc lookupGlProc(const char* name) { return reinterpret_cast<GlProc>(SDL_GL_GetProcAddress(name)); }
