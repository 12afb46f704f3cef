#pragma once

// The programs the scenes draw with: the surfaces' colour and depth programs and the shadow maps'
// blur. The loading sequence fills it from the demo's program table.

#include "render/handles.h"

namespace velorin {

struct ScenePrograms {
    ProgramHandle litConstant;
    ProgramHandle litConstantNoTangent;
    ProgramHandle litConstantEmissionNoTangent;
    ProgramHandle litTexturedParallax;
    ProgramHandle litTexturedParallaxAo;
    ProgramHandle litTexturedEmission;
    ProgramHandle litTexturedParallaxEmission;
    ProgramHandle shadowMoments;
    ProgramHandle shadowMomentsNoTangent;
    ProgramHandle shadowBlur;  // the 9-tap Gaussian that softens each shadow map
};

}  // namespace velorin
