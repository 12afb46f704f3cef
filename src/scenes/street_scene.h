#pragma once

#include "scene/materials.h"
#include "scenes/scene.h"

namespace velorin {

// A straight street along +Z with lawns, concrete blocks and six park lamps (five lit). Its build
// defines most of the photographed materials the other scenes use; its update drives the glow of
// every lamp head drawn with "streetLight_emissive".
class StreetScene : public Scene {
public:
    static constexpr int32_t kLightCount = 5;

    void build(const SceneBuildInputs& inputs);
    void update(Clock clock) override;
    void draw(Clock clock, Camera camera, const RenderTarget& target) override;

    Light lights[kLightCount];
    Material asphalt;
    Material concrete;
    Material dirt;
    Material lawn;
    Material wildGrass;
    Material streetLight;
    Material streetLightGlow;
    Material wood;
};

}  // namespace velorin
