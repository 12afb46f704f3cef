#pragma once

namespace velorin {

// The GLSL sources of src/shaders/, embedded at build time in file-name order.
struct EmbeddedShader {
    const char* fileName;  // e.g. "00_fullscreen_vs.glsl"
    const char* text;      // NUL-terminated, `#include` lines already expanded
};

extern const EmbeddedShader kEmbeddedShaders[];  // ends with a {nullptr, nullptr} row
extern const int kEmbeddedShaderCount;

// The embedded text of a file, or nullptr when no such file was embedded.
const char* findEmbeddedShader(const char* fileName);

}  // namespace velorin
