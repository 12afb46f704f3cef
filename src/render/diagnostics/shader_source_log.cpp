/*
 * Keeps the source text given to glShaderSource for each shader name by replacing that one table
 * entry with a recorder, which then forwards the call. The saved real pointer also serves as the
 * switch: it is null while recording is off. Stopping leaves the recorded texts readable.
 */
#include "render/diagnostics/shader_source_log.h"

#include <map>

#include "render/gl_api.h"

namespace velorin {

namespace {

std::map<GLuint, std::string> gSources;
GlProc gRealShaderSource = nullptr;

void APIENTRY recordShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths) {
    std::string text;
    for (GLsizei i = 0; i < count; ++i) {
        if (!strings[i]) continue;
        // A missing or negative length means the string ends at its null terminator.
        if (lengths && lengths[i] >= 0)
            text.append(strings[i], static_cast<std::size_t>(lengths[i]));
        else
            text.append(strings[i]);
    }
    // A new source for the same shader name replaces the old one.
    gSources[shader] = text;
    reinterpret_cast<glapi::T_glShaderSource>(gRealShaderSource)(shader, count, strings, lengths);
}

}  // namespace

void startShaderSourceLog() {
    gSources.clear();
    // When already recording, only the texts are cleared; saving the entry again would make the
    // recorder call itself.
    if (gRealShaderSource) return;
    gRealShaderSource = glapi::gSlots[glapi::kSlot_glShaderSource];
    glapi::gSlots[glapi::kSlot_glShaderSource] = reinterpret_cast<GlProc>(&recordShaderSource);
}

void stopShaderSourceLog() {
    if (!gRealShaderSource) return;
    glapi::gSlots[glapi::kSlot_glShaderSource] = gRealShaderSource;
    gRealShaderSource = nullptr;
}

std::string loggedShaderSource(unsigned shader) {
    const auto found = gSources.find(shader);
    return found == gSources.end() ? std::string() : found->second;
}

int loggedShaderCount() { return static_cast<int>(gSources.size()); }

}  // namespace velorin
