#pragma once

// Light scattered by the fog towards the eye: a ray march through every light's cone at half the
// scene's size, a depth-aware blur, and an additive composite onto the scene image.
//
// Usage:
//
//   // Loading (after the mesh table, the shader table and texture set 0 exist):
//   volumetricPass.init(device, internalWidth, internalHeight, config.scaleByQuality(16), programs,
//                       textureSetLoader.texture(0, 0));
//
//   // Scene::draw, after the lit colour pass into the scene target:
//   volumetricPass.draw(clock.sceneTime, target, depthTexture, matrices, lightSet, medium);
//
// draw reads the light set as the shadow pass left it (lcs_from_ws and the moment maps) and needs
// no allocation: every uniform list is rebuilt in the states made at init.

#include <cstdint>

#include "render/offscreen_target.h"
#include "render/render_state.h"
#include "render/separable_blur.h"

namespace velorin {

struct RenderDevice;
struct CameraMatrices;
struct LightSet;
struct Medium;

// The blur's edge rule: a tap whose view distance differs by the fraction r from the centre's is
// weighted down by 1 / (1 + sharpness r). Its zNear, the scenes' near plane (kFrameFacts), turns
// window depth back into view distance.
constexpr float kScatterBlurSharpness = 37.0f;

// The programs of the scattering's three draws.
struct VolumetricPrograms {
    ProgramHandle scatter;
    ProgramHandle blur;  // depth-aware
    ProgramHandle composite;
};

struct VolumetricPass {
    RenderDevice* device = nullptr;
    OffscreenTarget target;  // half size, HDR: the scattered light
    int32_t marchingSteps = 0;
    TextureHandle randomTexture;
    GeometryRef quad;
    RenderState scatterState;
    RenderState compositeState;
    // Depth-aware: a 9-tap Gaussian whose taps across a depth edge lose weight, so the light in the
    // fog does not smear over silhouettes. Own intermediate texture.
    SeparableBlurPass blur;

    // internalWidth x internalHeight is the scene target's size; the pass works at half of it
    // (truncating). The full-screen quad row of the mesh table must be built.
    void init(RenderDevice& renderDevice, int32_t internalWidth, int32_t internalHeight, int32_t steps,
              const VolumetricPrograms& programs, TextureHandle noiseTexture);
    // Adds the light scattered in `medium` onto `destination`. depthTexture is the destination's
    // depth, drawn with `camera`; depth is neither tested nor written.
    void draw(int32_t sceneTimeMs, const RenderTarget& destination, TextureHandle depthTexture,
              const CameraMatrices& camera, const LightSet& lights, const Medium& medium);

    // The three steps of draw, for callers that inspect the intermediate image.
    void scatter(int32_t sceneTimeMs, TextureHandle depthTexture, const CameraMatrices& camera, const LightSet& lights,
                 const Medium& medium);
    void blurScattering(TextureHandle depthTexture);
    void composite(const RenderTarget& destination);
};

}  // namespace velorin
