#pragma once

// The program records the passes and the scenes' materials are set up with, filled from their
// rows' program slots (demo/pass_table.h) in the order each row lists them: the one place that
// says which field takes which of a row's programs.

#include "demo/pass_table.h"
#include "demo/program_table.h"
#include "post/depth_of_field.h"
#include "post/post_chain.h"
#include "scene/volumetric_pass.h"
#include "scenes/scene_programs.h"

namespace velorin {

PostChainPrograms postChainPrograms(const PassPrograms& row);
DofPrograms dofPrograms(const PassPrograms& row);
VolumetricPrograms volumetricPrograms(const PassPrograms& row);
ScenePrograms scenePrograms(const PassPrograms& row);

// The same from every built program, through the row of the pass (tests and benchmarks that set a
// pass up on its own).
PostChainPrograms postChainPrograms(const ProgramSet& programs);
DofPrograms dofPrograms(const ProgramSet& programs);
VolumetricPrograms volumetricPrograms(const ProgramSet& programs);
ScenePrograms scenePrograms(const ProgramSet& programs);

}  // namespace velorin
