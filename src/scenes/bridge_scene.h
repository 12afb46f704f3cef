#pragma once

#include "scenes/lamp_placements.h"
#include "scenes/scene.h"

namespace velorin {

// A road bridge on a pillar between wooden abutments, lit by six park lamps. Everything it draws
// comes from its scene-graph subtree, with materials the other scenes register.
class BridgeScene : public Scene {
public:
    void build(const SceneBuildInputs& inputs);
    void update(Clock clock) override;
    void draw(Clock clock, Camera camera, const RenderTarget& target) override;

    Light lights[kBridgeLightCount];
};

}  // namespace velorin
