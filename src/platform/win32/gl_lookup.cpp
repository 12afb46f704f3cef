#include "platform/gl_lookup.h"

#include <cstdint>

#include <windows.h>

namespace velorin {

GlProc lookupGlProc(const char* name) {
    PROC proc = wglGetProcAddress(name);
    // wglGetProcAddress knows only the entry points past OpenGL 1.1, and some drivers answer 1, 2,
    // 3 or -1 instead of null for a name they do not have; opengl32 itself exports the rest.
    const intptr_t value = reinterpret_cast<intptr_t>(proc);
    if (value >= -1 && value <= 3) {
        static const HMODULE openGl = GetModuleHandleA("opengl32.dll");
        proc = openGl ? GetProcAddress(openGl, name) : nullptr;
    }
    return reinterpret_cast<GlProc>(proc);
}

}  // namespace velorin
