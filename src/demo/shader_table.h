#pragma once

#include <cstdint>

#include "demo/program_table.h"
#include "scene/lights.h"

namespace velorin {

struct RenderDevice;

// Builds one program per loading step and hands out program handles by slot afterwards. Build
// results are not checked here: a program that fails simply draws nothing.
class ShaderTable {
public:
    // lightProfiles: the light profiles the lit and scattering programs evaluate (lightProfileBit
    // of each, scene/lights.h); lights of any other profile come out dark.
    explicit ShaderTable(RenderDevice& device, uint32_t lightProfiles = kAllLightProfiles);

    // Builds step i; false (creating nothing) when i is past the table.
    bool step(int32_t i);
    ProgramHandle program(ProgramSlot slot) const { return programs_[slot]; }
    // Every slot's program: what the passes and the scenes take.
    const ProgramSet& programs() const { return programs_; }

private:
    RenderDevice* device_;
    uint32_t lightProfiles_;
    ProgramSet programs_;
};

}  // namespace velorin
