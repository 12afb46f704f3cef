/*
 * Copies program handles by position into the named records that pass set-ups take. During
 * loading, setUpDemoPasses gathers a row's handles and the set-up passes them here; the ProgramSet
 * overloads gather the same row themselves first. Each index is a place in that row's slot list in
 * pass_table.cpp, so the two must change together.
 */
#include "demo/pass_programs.h"

namespace velorin {

PostChainPrograms postChainPrograms(const PassPrograms& row) {
    return {
        .bloomDownsample = row[0], .bloomUpsample = row[1], .antiAliasing = row[2], .copy = row[3], .grading = row[4]};
}

DofPrograms dofPrograms(const PassPrograms& row) {
    return {.coc = row[0], .cocDilate = row[1], .blur1 = row[2], .blur2 = row[3], .composite = row[4]};
}

// The third slot is Copy, so composite gets the same program as the post chain's copy.
VolumetricPrograms volumetricPrograms(const PassPrograms& row) {
    return {.scatter = row[0], .blur = row[1], .composite = row[2]};
}

// Ten slots fill kMaxPassPrograms; an eleventh needs that limit raised too.
ScenePrograms scenePrograms(const PassPrograms& row) {
    return {.litConstant = row[0],
            .litConstantNoTangent = row[1],
            .litConstantEmissionNoTangent = row[2],
            .litTexturedParallax = row[3],
            .litTexturedParallaxAo = row[4],
            .litTexturedEmission = row[5],
            .litTexturedParallaxEmission = row[6],
            .shadowMoments = row[7],
            .shadowMomentsNoTangent = row[8],
            .shadowBlur = row[9]};
}

PostChainPrograms postChainPrograms(const ProgramSet& programs) {
    return postChainPrograms(passPrograms(programs, DemoPass::PostChain));
}

DofPrograms dofPrograms(const ProgramSet& programs) {
    return dofPrograms(passPrograms(programs, DemoPass::DepthOfField));
}

VolumetricPrograms volumetricPrograms(const ProgramSet& programs) {
    return volumetricPrograms(passPrograms(programs, DemoPass::Scattering));
}

ScenePrograms scenePrograms(const ProgramSet& programs) {
    return scenePrograms(passPrograms(programs, DemoPass::Scene));
}

}  // namespace velorin
