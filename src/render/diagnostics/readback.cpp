/*
 * Wraps single GL calls that read pixels, clear, wait and query the context; pixels go straight
 * into the caller's buffer, which must hold width x height x 4 bytes.
 */
#include "render/diagnostics/readback.h"

#include <GL/gl.h>

namespace velorin {

void readFramebufferRgba8(int x, int y, int width, int height, uint8_t* out) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

void readBackBufferRgba8(int width, int height, uint8_t* out) {
    // The read buffer is saved and put back around the read. GL_BACK is valid only while the
    // default framebuffer is bound for reading.
    GLint previous = 0;
    glGetIntegerv(GL_READ_BUFFER, &previous);
    glReadBuffer(GL_BACK);
    readFramebufferRgba8(0, 0, width, height, out);
    glReadBuffer(static_cast<GLenum>(previous));
}

void clearColorBuffer(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void finishGpuWork() { glFinish(); }

const char* contextVersionString() { return reinterpret_cast<const char*>(glGetString(GL_VERSION)); }

const char* shadingLanguageVersionString() {
    return reinterpret_cast<const char*>(glGetString(0x8B8C /* GL_SHADING_LANGUAGE_VERSION */));
}

const char* rendererString() { return reinterpret_cast<const char*>(glGetString(GL_RENDERER)); }

}  // namespace velorin
