#include "demo/pass_programs.h"

namespace velorin {

PostChainPrograms postChainPrograms(const ProgramSet& programs) {
    return {.bloomDownsample = programs[ProgramSlot::BloomDownsample],
            .bloomUpsample = programs[ProgramSlot::BloomUpsample],
            .antiAliasing = programs[ProgramSlot::AntiAliasing],
            .copy = programs[ProgramSlot::Copy],
            .grading = programs[ProgramSlot::Grading]};
}

DofPrograms dofPrograms(const ProgramSet& programs) {
    return {.coc = programs[ProgramSlot::Coc],
            .cocDilate = programs[ProgramSlot::CocDilate],
            .blur1 = programs[ProgramSlot::DofBlur1],
            .blur2 = programs[ProgramSlot::DofBlur2],
            .composite = programs[ProgramSlot::DofComposite]};
}

VolumetricPrograms volumetricPrograms(const ProgramSet& programs) {
    return {.scatter = programs[ProgramSlot::Scatter],
            .blur = programs[ProgramSlot::DepthAwareBlur],
            .composite = programs[ProgramSlot::Copy]};
}

ScenePrograms scenePrograms(const ProgramSet& programs) {
    return {.litConstant = programs[ProgramSlot::LitConstant],
            .litConstantNoTangent = programs[ProgramSlot::LitConstantNoTangent],
            .litConstantEmissionNoTangent = programs[ProgramSlot::LitConstantEmissionNoTangent],
            .litTexturedParallax = programs[ProgramSlot::LitTexturedParallax],
            .litTexturedParallaxAo = programs[ProgramSlot::LitTexturedParallaxAo],
            .litTexturedEmission = programs[ProgramSlot::LitTexturedEmission],
            .litTexturedParallaxEmission = programs[ProgramSlot::LitTexturedParallaxEmission],
            .shadowMoments = programs[ProgramSlot::ShadowMoments],
            .shadowMomentsNoTangent = programs[ProgramSlot::ShadowMomentsNoTangent],
            .shadowBlur = programs[ProgramSlot::GaussianBlur]};
}

}  // namespace velorin
