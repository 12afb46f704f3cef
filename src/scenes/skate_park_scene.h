#pragma once

#include "scene/materials.h"
#include "scenes/lamp_placements.h"
#include "scenes/scene.h"

namespace velorin {

// A skate park of ramps, walls, a half-pipe and seven park lamps, lit by nine warm spot lights (two
// far off). Its build registers the first fourteen meshes and the lamp prototype the railway
// instances; its update sets the glow that the railway's lamp heads show later.
class SkateParkScene : public Scene {
public:
    void build(const SceneBuildInputs& inputs);
    void update(Clock clock) override;
    void draw(Clock clock, Camera camera, const RenderTarget& target) override;

    Light lights[kSkateParkLightCount];
    Material emissive;
    Material trashCan;
    Material white;
};

}  // namespace velorin
