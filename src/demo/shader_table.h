#pragma once

#include <cstdint>

struct RenderDevice;

// Which sources make up one program slot.
struct ShaderProgramEntry {
    int32_t slot;
    int32_t vertexSource;
    int32_t fragmentSource;
};

constexpr int32_t kShaderProgramCount = 26;
constexpr int32_t kShaderSourceCount = 27;

// The program table, one row per loading step; row i builds slot i.
extern const ShaderProgramEntry kShaderPrograms[kShaderProgramCount];

// File name of source i under src/shaders/ (embedded at build time).
const char* shaderSourceFileName(int32_t source);
// Text of source i, or null when the file was not embedded.
const char* shaderSourceText(int32_t source);

// Slots of the programs other code asks for by name.
constexpr int32_t kLoadingBarProgram = 0;
constexpr int32_t kCopyProgram = 4;
constexpr int32_t kOverlayProgram = 13;

// Builds one program per loading step and hands out program handles by slot afterwards. Build
// results are not checked here: a program that fails simply draws nothing.
class ShaderTable {
public:
    explicit ShaderTable(RenderDevice& device);

    // Builds step i; false (creating nothing) when i is past the table.
    bool step(int32_t i);
    int32_t program(int32_t slot) const { return programs_[slot]; }

private:
    RenderDevice* device_;
    int32_t programs_[kShaderProgramCount];
};
