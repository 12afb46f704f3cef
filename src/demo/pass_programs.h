#pragma once

// The programs each pass draws with, taken by slot from the programs the loading steps built: the
// one place that says which slot a pass or a scene's material reads.

#include "demo/program_table.h"
#include "post/depth_of_field.h"
#include "post/post_chain.h"
#include "scene/volumetric_pass.h"
#include "scenes/scene_programs.h"

namespace velorin {

PostChainPrograms postChainPrograms(const ProgramSet& programs);
DofPrograms dofPrograms(const ProgramSet& programs);
VolumetricPrograms volumetricPrograms(const ProgramSet& programs);
ScenePrograms scenePrograms(const ProgramSet& programs);

}  // namespace velorin
