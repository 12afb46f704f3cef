#pragma once

// Variance shadow maps: one bank per scene of RG32F depth-moment maps, the layers of one 2D array
// texture (map i in layer i), rendered every frame from each spot light and softened with a
// separable 9-tap Gaussian. The lit and scattering programs read every map through one sampler.
//
// Usage:
//
//   // Scene build (loading):
//   shadowMaps.init(device, inputs.programs->shadowBlur, 11, kFrameFacts.shadowMapSize);
//   lightSet.shadowMaps = shadowMaps.maps;           // layer i belongs to light i, none beyond count
//
//   // Scene update, after LightSet::init and the submit of the scene's objects:
//   float nearDistances[6] = {0.15f, ...};
//   shadowMaps.render(renderer, clock.sceneTime, lightSet, nearDistances);
//
// render clears map i to moments (1, 1) for every light, then draws only the lights with a
// non-black colour and 0 < coneAngle < pi, writing lightSet.lcs_from_ws[i] for those. A map whose
// inputs (the light's matrices and the mesh, placement and depth state of every caster inside the
// light's view) are those of its last render keeps its texels: the same draws would write the same
// moments, and a caster the depth pass culls writes none.
// The blur draws the full-screen quad row of the mesh table, which must be built before init.

#include <cstdint>

#include "render/offscreen_target.h"
#include "render/render_state.h"
#include "render/separable_blur.h"
#include "scene/lights.h"

namespace velorin {

struct RenderDevice;
struct SceneRenderer;
struct LightSet;

constexpr int32_t kShadowMapCapacity = 16;

struct ShadowMaps {
    int32_t count = 0;
    ShadowMapArray maps;                          // count layers of moments
    TextureHandle depthTexture;                   // shared by every map's draw, cleared before each
    OffscreenTarget targets[kShadowMapCapacity];  // layer i of the maps with the depth; none past count
    SeparableBlurPass blurs[kShadowMapCapacity];  // into the shared intermediate along x, back along y
    TextureHandle intermediateTexture;            // a one-layer array texture
    int32_t size = 0;
    RenderDevice* device = nullptr;
    // What each map was last rendered from; 0: not rendered since init or invalidate.
    uint64_t signatures[kShadowMapCapacity] = {};

    // Creates the shared intermediate and depth textures, the array of mapCount layers, and the
    // target and blur pass of each layer; blurProgram: the 9-tap Gaussian.
    void init(RenderDevice& renderDevice, ProgramHandle blurProgram, int32_t mapCount, int32_t mapSize);
    // One depth-moment pass over the draw list per light, then the blurs of the maps drawn.
    // nearDistances holds one near-plane distance per light. Lights beyond the bank's maps are
    // ignored.
    void render(SceneRenderer& renderer, int32_t timeMs, LightSet& lights, const float* nearDistances);
    // Every map is drawn again at the next render (for callers that wrote to the maps themselves).
    void invalidate();
    // Map i's part of render: cleared, or drawn from light i when its inputs changed. True when
    // drawn, so that it needs its blur.
    bool renderMoments(SceneRenderer& renderer, int32_t timeMs, LightSet& lights, int32_t i, float nearDistance);
};

}  // namespace velorin
