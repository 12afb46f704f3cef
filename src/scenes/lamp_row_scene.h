#pragma once

#include "scene/materials.h"
#include "scenes/scene.h"

namespace velorin {

// An open asphalt floor with four tall clover lamps 40 m apart, their speakers and two exit signs,
// placed every frame by direct adds; ten downward lights hang at 9 m. Its build registers the
// materials the whole demo falls back on: "default", "ground" and "exitSign_emissive".
class LampRowScene : public Scene {
public:
    static constexpr int32_t kLightCount = 10;
    static constexpr int32_t kLampCount = 4;
    static constexpr int32_t kSignedLampCount = 2;

    void build(const SceneBuildInputs& inputs);
    void update(Clock clock) override;
    void draw(Clock clock, Camera camera, const RenderTarget& target) override;

    Light lights[kLightCount];
    Material defaultMaterial;
    Material lampGlow;  // not registered: only this scene draws the clover heads
    Material exitSign;
    Material ground;

private:
    void addLamps();
};

// Light i's head corner: one of the four corners (+-0.5, 9, +-0.5) of the lamp top, pointing down.
// The first lamp's two lights sit on its +Z side, all others on the -Z side.
Transform cloverLightHead(int32_t i);

}  // namespace velorin
