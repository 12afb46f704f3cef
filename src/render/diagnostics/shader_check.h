#pragma once

#include <string>

namespace velorin {

// Compile and link with diagnostics, for tests and tools only: the demo itself builds its programs
// through the RenderDevice and never asks whether they built. Needs a current GL context.
// Object names are GL names (0 = none).

enum class ShaderStage { Vertex, Fragment };

// Compiles one source as `stage`. Returns the shader name, or 0 with the info log in `log`.
unsigned compileShaderChecked(ShaderStage stage, const char* text, std::string& log);

// Links a program from two compiled shaders. Returns the program name, or 0 with the info log.
unsigned linkProgramChecked(unsigned vertexShader, unsigned fragmentShader, std::string& log);

void deleteShaderObject(unsigned shader);
void deleteProgramObject(unsigned program);

// Introspection of a linked program; -1 when the name is not active (unused names are removed
// by the compiler, so only names the program really reads can be checked this way).
int programUniformLocation(unsigned program, const char* name);

// The active samplers of a linked program (GL_ACTIVE_UNIFORMS): the texture units they take,
// each element of a sampler array counted, and how many of them are arrays.
struct ProgramSamplers {
    int units = 0;
    int arrays = 0;
};
ProgramSamplers programSamplers(unsigned program);
int programAttributeLocation(unsigned program, const char* name);
int programOutputLocation(unsigned program, const char* name);

// Reads width x height RGBA float pixels of the framebuffer bound for reading, bottom row first
// (for float targets whose values an 8-bit read would clamp).
void readFramebufferRgba32f(int x, int y, int width, int height, float* out);
// Selects colour attachment `index` of the bound read framebuffer for the reads above.
void setReadAttachment(int index);

}  // namespace velorin
