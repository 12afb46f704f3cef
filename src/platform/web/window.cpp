#include "platform/window.h"

#include "platform/fatal_error.h"
#include "platform/web/web_page.h"

#include <emscripten/html5_webgl.h>

#include <cstdio>

namespace velorin {

namespace {

// Float colour targets must be renderable (and 32-bit ones filterable) as on the desktop; WebGL 2
// offers both only through these extensions.
const char* const kRequiredExtensions[] = {"EXT_color_buffer_float", "OES_texture_float_linear"};

}  // namespace

void Window::create(int width, int height, int, int, int, int, bool) {
    // Full screen was asked for by the page inside the start button's click; the canvas fills it.
    velorin_page_canvas_size(width, height);

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;  // an opaque canvas: the page never shows through the picture
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // Kept only when the page reads single frames back (shots); playing lets the browser discard it.
    attributes.preserveDrawingBuffer = velorin_page_shot_count() > 0 ? EM_TRUE : EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) fatalError("This browser offers no WebGL 2. The demo needs WebGL 2 with float render targets.");
    emscripten_webgl_make_context_current(context);
    for (const char* name : kRequiredExtensions) {
        if (!emscripten_webgl_enable_extension(context, name)) {
            char message[160];
            std::snprintf(message, sizeof message,
                          "This browser's WebGL 2 lacks %s, which the demo needs for its float images.", name);
            fatalError(message);
        }
    }
    glContext = reinterpret_cast<void*>(static_cast<long>(context));
    native = glContext;
    videoStarted = true;
}

void Window::destroy() {
    if (glContext)
        emscripten_webgl_destroy_context(
            static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<long>(glContext)));
    glContext = nullptr;
    native = nullptr;
}

// Returns in the page's next animation frame: the browser shows the canvas once the program has
// given the event loop back, so each frame of the demo is drawn inside one frame callback.
void Window::swapBuffers() { velorin_page_next_frame(); }

}  // namespace velorin
