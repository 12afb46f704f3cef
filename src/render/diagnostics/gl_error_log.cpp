#include "render/diagnostics/gl_error_log.h"

#include "render/gl_api.h"

namespace velorin {

namespace {

constexpr GLenum kDebugOutput = 0x92E0;                // GL_DEBUG_OUTPUT
constexpr GLenum kDebugOutputSynchronous = 0x8242;     // GL_DEBUG_OUTPUT_SYNCHRONOUS
constexpr GLenum kDebugTypeError = 0x824C;             // GL_DEBUG_TYPE_ERROR
constexpr GLenum kDebugSourceShaderCompiler = 0x8248;  // GL_DEBUG_SOURCE_SHADER_COMPILER

using DebugCallback = void (*)(GLenum, GLenum, GLuint, GLenum, GLsizei, const GLchar*, const void*);
using DebugMessageCallback = void (*)(DebugCallback, const void*);

int gErrorCount = 0;
std::string gMessages[kGlErrorMessagesKept];
bool gActive = false;

// Only errors count: the driver also reports performance hints and notes that are not faults. A
// shader that does not compile is reported too, but that failure is a result the program reads from
// the shader's log (and tests provoke on purpose), not a call the driver refused.
void collect(GLenum source, GLenum type, GLuint, GLenum, GLsizei length, const GLchar* message, const void*) {
    if (type != kDebugTypeError || source == kDebugSourceShaderCompiler) return;
    if (gErrorCount < kGlErrorMessagesKept)
        gMessages[gErrorCount] = length >= 0 ? std::string(message, static_cast<std::size_t>(length)) : message;
    ++gErrorCount;
}

}  // namespace

bool startGlErrorLog(GlProcLookup lookup) {
    if (gActive) return true;
    const auto install = reinterpret_cast<DebugMessageCallback>(lookup("glDebugMessageCallback"));
    if (!install) return false;
    install(collect, nullptr);
    // Synchronous: the message arrives inside the call that raised it, so a debugger stopped in the
    // callback shows where.
    GL_CALL(glEnable)(kDebugOutput);
    GL_CALL(glEnable)(kDebugOutputSynchronous);
    gActive = true;
    clearGlErrors();
    return true;
}

bool glErrorLogActive() { return gActive; }

int glErrorCount() { return gErrorCount; }

std::string describeGlErrors() {
    std::string text;
    for (int i = 0; i < gErrorCount && i < kGlErrorMessagesKept; ++i) text += gMessages[i] + "\n";
    if (gErrorCount > kGlErrorMessagesKept)
        text += "... and " + std::to_string(gErrorCount - kGlErrorMessagesKept) + " more\n";
    return text;
}

void clearGlErrors() {
    gErrorCount = 0;
    for (std::string& message : gMessages) message.clear();
}

}  // namespace velorin
