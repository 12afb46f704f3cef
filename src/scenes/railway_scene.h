#pragma once

#include "scene/materials.h"
#include "scenes/scene.h"

namespace velorin {

// A road beside a railway line under a catenary mast, with six park lamps (five lit) and small
// distant lights. Its lamps instance the skate park's lamp prototype.
class RailwayScene : public Scene {
public:
    static constexpr int32_t kLightCount = 5;

    void build(const SceneBuildInputs& inputs);
    void update(Clock clock) override;
    void draw(Clock clock, Camera camera, const RenderTarget& target) override;

    Light lights[kLightCount];
    Material catenary;
};

}  // namespace velorin
