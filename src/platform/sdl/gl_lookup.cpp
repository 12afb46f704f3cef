/*
 * Resolves OpenGL functions by name through SDL's own loader.
 */
#include "platform/gl_lookup.h"

#include <SDL.h>

namespace velorin {

GlProc lookupGlProc(const char* name) { return reinterpret_cast<GlProc>(SDL_GL_GetProcAddress(name)); }

}  // namespace velorin
