#pragma once

#include <cstdint>

#include "render/handles.h"

namespace velorin {

// The GLSL programs of the system: one row per program, built in row order during loading, and the
// slot every pass and material asks for by name.

constexpr int32_t kShaderProgramCount = 26;
constexpr int32_t kShaderSourceCount = 27;

enum class ProgramSlot : int32_t {
    LoadingBar = 0,
    BloomDownsample = 1,
    BloomUpsample = 2,
    AntiAliasing = 3,
    Copy = 4,
    Grading = 5,
    Anaglyph = 6,
    Coc = 7,
    CocDilate = 8,
    DofBlur1 = 9,
    DofBlur2 = 10,
    DofComposite = 11,
    OverlayImage = 12,
    Overlay = 13,
    GaussianBlur = 14,
    Scatter = 15,
    DepthAwareBlur = 16,
    LitConstant = 17,
    ShadowMoments = 18,
    LitConstantEmissionNoTangent = 19,
    ShadowMomentsNoTangent = 20,
    LitTexturedParallax = 21,
    LitTexturedParallaxAo = 22,
    LitConstantNoTangent = 23,
    LitTexturedEmission = 24,
    LitTexturedParallaxEmission = 25,
};

constexpr int32_t programIndex(ProgramSlot slot) { return static_cast<int32_t>(slot); }

// Which sources make up one program slot.
struct ShaderProgramEntry {
    ProgramSlot slot;
    int32_t vertexSource;
    int32_t fragmentSource;
};

// The program table, one row per loading step; row i builds slot i.
extern const ShaderProgramEntry kShaderPrograms[kShaderProgramCount];

// File name of source i under src/shaders/ (embedded at build time).
const char* shaderSourceFileName(int32_t source);
// Text of source i, or null when the file was not embedded.
const char* shaderSourceText(int32_t source);

// The programs the loading steps built, by slot (none until built): what passes and materials read.
struct ProgramSet {
    ProgramHandle programs[kShaderProgramCount];

    ProgramHandle operator[](ProgramSlot slot) const { return programs[programIndex(slot)]; }
};

}  // namespace velorin
