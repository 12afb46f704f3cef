#include "demo/pass_programs.h"

namespace velorin {

PostChainPrograms postChainPrograms(const ProgramSet& programs) {
    PostChainPrograms p;
    p.bloomDownsample = programs[ProgramSlot::BloomDownsample];
    p.bloomUpsample = programs[ProgramSlot::BloomUpsample];
    p.antiAliasing = programs[ProgramSlot::AntiAliasing];
    p.copy = programs[ProgramSlot::Copy];
    p.grading = programs[ProgramSlot::Grading];
    return p;
}

DofPrograms dofPrograms(const ProgramSet& programs) {
    DofPrograms p;
    p.coc = programs[ProgramSlot::Coc];
    p.cocDilate = programs[ProgramSlot::CocDilate];
    p.blur1 = programs[ProgramSlot::DofBlur1];
    p.blur2 = programs[ProgramSlot::DofBlur2];
    p.composite = programs[ProgramSlot::DofComposite];
    return p;
}

VolumetricPrograms volumetricPrograms(const ProgramSet& programs) {
    VolumetricPrograms p;
    p.scatter = programs[ProgramSlot::Scatter];
    p.blur = programs[ProgramSlot::DepthAwareBlur];
    p.composite = programs[ProgramSlot::Copy];
    return p;
}

ScenePrograms scenePrograms(const ProgramSet& programs) {
    ScenePrograms p;
    p.litConstant = programs[ProgramSlot::LitConstant];
    p.litConstantNoTangent = programs[ProgramSlot::LitConstantNoTangent];
    p.litConstantEmissionNoTangent = programs[ProgramSlot::LitConstantEmissionNoTangent];
    p.litTexturedParallax = programs[ProgramSlot::LitTexturedParallax];
    p.litTexturedParallaxAo = programs[ProgramSlot::LitTexturedParallaxAo];
    p.litTexturedEmission = programs[ProgramSlot::LitTexturedEmission];
    p.litTexturedParallaxEmission = programs[ProgramSlot::LitTexturedParallaxEmission];
    p.shadowMoments = programs[ProgramSlot::ShadowMoments];
    p.shadowMomentsNoTangent = programs[ProgramSlot::ShadowMomentsNoTangent];
    p.shadowBlur = programs[ProgramSlot::GaussianBlur];
    return p;
}

}  // namespace velorin
