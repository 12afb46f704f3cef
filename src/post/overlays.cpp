#include "post/overlays.h"

#include <cmath>

#include "render/fullscreen_pass.h"
#include "render/render_device.h"
#include "timeline/curves.h"

namespace velorin {

int32_t overlayImageIndex(float curveValue) {
    // Floor rather than a plain cast, which truncates toward zero: -0.5 becomes -1 and is
    // rejected, where a cast would give image 0. 2.9 becomes 2.
    const float image = std::floor(curveValue);
    // Compared as a float first: a huge or NaN value must not reach the integer conversion.
    if (!(image >= 0.0f && image < static_cast<float>(kOverlayImageCount))) return -1;
    return static_cast<int32_t>(image);
}

OverlayParameters overlayParametersAt(float tMs) {
    OverlayParameters p;
    p.opacity = overlayOpacityCurve.evaluate1(tMs);
    p.fgColor = overlayFgColorCurve.evaluate4(tMs);
    p.bgColor = overlayBgColorCurve.evaluate4(tMs);
    p.shadowColor = overlayShadowColorCurve.evaluate3(tMs);
    p.shadowOffset = overlayShadowOffsetCurve.evaluate2(tMs);
    p.image = overlayImageIndex(overlayImageCurve.evaluate1(tMs));
    return p;
}

bool overlayVisible(const OverlayParameters& parameters) {
    // The image range is tested here as well, so parameters that were filled in by hand are
    // covered too. A NaN opacity compares false and counts as not visible.
    return parameters.opacity > 0.0f && parameters.image >= 0 && parameters.image < kOverlayImageCount;
}

void drawOverlay(RenderDevice& device, const RenderTarget& destination, const GeometryRef& quad, ProgramHandle program,
                 const TextureHandle* textures, RenderState& state, const OverlayParameters& parameters) {
    // This return also guards the textures[p.image] lookup below, which would read before the
    // array for image -1.
    if (!overlayVisible(parameters)) return;
    // Program and blend are set on every visible draw, so the caller need not prepare them in the
    // state.
    state.program = program;
    state.blend = kAlphaOverBlend;
    UniformList& list = beginFullscreenDraw(state, destination.width, destination.height);
    const OverlayParameters& p = parameters;
    list.add(makeUniform2f("position", 0.0f, 0.0f));
    list.add(makeUniform2f("scale", 1.0f, 1.0f));
    list.add(makeUniform1f("opacity", p.opacity));
    list.add(makeUniform4f("fgColor", p.fgColor.x, p.fgColor.y, p.fgColor.z, p.fgColor.w));
    list.add(makeUniform4f("bgColor", p.bgColor.x, p.bgColor.y, p.bgColor.z, p.bgColor.w));
    list.add(makeUniform3f("shadowColor", p.shadowColor.x, p.shadowColor.y, p.shadowColor.z));
    list.add(makeUniform2f("shadowOffset", p.shadowOffset.x, p.shadowOffset.y));
    list.add(makeUniformTexture("texture0", textures[p.image]));
    drawFullscreen(device, destination, quad, state);
}

void OverlayPass::init(RenderDevice& renderDevice, ProgramHandle overlayProgram, const GeometryRef& fullScreenQuad) {
    device = &renderDevice;
    quad = fullScreenQuad;
    program = overlayProgram;
}

void OverlayPass::draw(const RenderTarget& destination, float tMs) {
    drawOverlay(*device, destination, quad, program, textures, state, overlayParametersAt(tMs));
}

}  // namespace velorin
