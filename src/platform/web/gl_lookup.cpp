#include "platform/gl_lookup.h"

#include <GLES3/gl3.h>
#include <emscripten/html5_webgl.h>

// WebGL draws filled polygons only and has no call to choose another mode. The device sets the mode
// through the desktop's entry point, which in the browser can only ever ask for filling: what WebGL
// does anyway.
extern "C" void glPolygonMode(GLenum, GLenum) {}

namespace velorin {

GlProc lookupGlProc(const char* name) { return reinterpret_cast<GlProc>(emscripten_webgl_get_proc_address(name)); }

}  // namespace velorin
