#pragma once

// Title and credit cards: one of three full-screen masks, coloured, shadowed and faded by the
// overlay curves, alpha-blended over the finished picture.

#include <cstdint>

#include "math/vec.h"
#include "render/render_state.h"

namespace velorin {

struct RenderDevice;

constexpr int32_t kOverlayImageCount = 3;

struct OverlayParameters {
    float opacity = 0.0f;
    Vec4 fgColor;
    Vec4 bgColor;
    Vec3 shadowColor;
    Vec2 shadowOffset;
    int32_t image = -1;  // -1: none
};

// Image index of an image-curve value: its floor when that is 0, 1 or 2, else -1.
int32_t overlayImageIndex(float curveValue);

// The overlay curves at demo time tMs.
OverlayParameters overlayParametersAt(float tMs);

// False when nothing is to be drawn: opacity not above 0, or no image.
bool overlayVisible(const OverlayParameters& parameters);

// Draws the card of `parameters` with `program` into `destination`; nothing when not visible.
void drawOverlay(RenderDevice& device, const RenderTarget& destination, const GeometryRef& quad, ProgramHandle program,
                 const TextureHandle* textures, RenderState& state, const OverlayParameters& parameters);

// The cards as a view's last draw: the three images, their program and quad, and the state they are
// drawn with. Set up like every pass, by init; the images are the loader's to fill (the pictures
// are files of the demo's).
struct OverlayPass {
    RenderDevice* device = nullptr;
    GeometryRef quad;
    TextureHandle textures[kOverlayImageCount];
    ProgramHandle program;
    RenderState state;

    void init(RenderDevice& renderDevice, ProgramHandle overlayProgram, const GeometryRef& fullScreenQuad);

    // The card of demo time tMs into `destination`; nothing when none is showing. The caller marks
    // the pass.
    void draw(const RenderTarget& destination, float tMs);
};

}  // namespace velorin
