#pragma once

#include <cstdint>

#include "render/handles.h"

namespace velorin {

// The program slots: the names the passes and materials ask for a program by. Which sources make
// each program, and the order loading builds them in, is the demo's program table
// (demo/program_table.h); the device knows neither.
enum class ProgramSlot : int32_t {
    LoadingBar,
    BloomDownsample,
    BloomUpsample,
    AntiAliasing,
    Copy,
    Grading,
    Anaglyph,
    Coc,
    CocDilate,
    DofBlur1,
    DofBlur2,
    DofComposite,
    OverlayImage,
    Overlay,
    GaussianBlur,
    Scatter,
    DepthAwareBlur,
    LitConstant,
    ShadowMoments,
    LitConstantEmissionNoTangent,
    ShadowMomentsNoTangent,
    LitTexturedParallax,
    LitTexturedParallaxAo,
    LitConstantNoTangent,
    LitTexturedEmission,
    LitTexturedParallaxEmission,
    Count
};

constexpr int32_t kProgramSlotCount = static_cast<int32_t>(ProgramSlot::Count);

constexpr int32_t programIndex(ProgramSlot slot) { return static_cast<int32_t>(slot); }

// The programs the loading steps built, by slot (none until built): what passes and materials read.
struct ProgramSet {
    ProgramHandle programs[kProgramSlotCount];

    ProgramHandle operator[](ProgramSlot slot) const { return programs[programIndex(slot)]; }
};

}  // namespace velorin
