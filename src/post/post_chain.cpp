#include "post/post_chain.h"
#include "post/post_passes.h"

#include "render/formats.h"
#include "render/fullscreen_pass.h"
#include "render/render_device.h"
#include "timeline/curves.h"

namespace velorin {

namespace {

constexpr float kVignetting = 1.2f;
constexpr float kSaturation = 1.0f;

void addVec3(UniformList& list, const char* name, const Vec3& v) { list.add(makeUniform3f(name, v.x, v.y, v.z)); }

}  // namespace

GradingInputs gradingInputsAt(float tMs) {
    GradingInputs inputs;
    inputs.exposure = exposureCurve.evaluate1(tMs);
    inputs.bloomColor = bloomColorCurve.evaluateScaledColor(tMs);
    const float fade = fadeCurve.evaluate1(tMs);
    // The fade scales all three gain channels, so 0 gives a gain of zero. Red and green stay
    // slightly above blue: a fade of 0.5 gives 0.51, 0.51, 0.5.
    inputs.gain = Vec3{1.02f * fade, 1.02f * fade, 1.0f * fade};
    inputs.lift = Vec3{0.05f, 0.0f, 0.1f};
    inputs.gamma = Vec3{0.55f, 0.75f, 0.9f};
    inputs.bloomTint = Vec3{0.9f, 0.9f, 0.9f};
    return inputs;
}

void PostChain::init(RenderDevice& renderDevice, int32_t width, int32_t height, const PostChainPrograms& programs,
                     TextureHandle randomTexture, const GeometryRef& fullScreenQuad) {
    device = &renderDevice;
    quad = fullScreenQuad;
    bloom.init(renderDevice, width, height, programs.bloomDownsample, programs.bloomUpsample, fullScreenQuad);
    antiAliasing.init(renderDevice, width, height, programs.antiAliasing, randomTexture, fullScreenQuad);
    copyState.program = programs.copy;
    const TextureFormat formats[1] = {kTextureRgba8};
    grading.init(renderDevice, width, height, 1, formats, programs.grading, fullScreenQuad);
}

TextureHandle PostChain::grade(TextureHandle sceneTexture, TextureHandle bloomTexture, const GradingInputs& inputs) {
    const PassScope scope(postPass(PostPass::Grading));
    UniformList& list = grading.begin();
    list.add(makeUniformTexture("texture0", sceneTexture));
    // No texture unbinds the unit, so the bloom term samples as black.
    list.add(makeUniformTexture("texture1", bloomTexture));
    list.add(makeUniform1f("exposure", inputs.exposure));
    list.add(makeUniform1f("vignetting", kVignetting));
    list.add(makeUniform1f("saturation", kSaturation));
    addVec3(list, "bloomColor", inputs.bloomColor);
    addVec3(list, "lift", inputs.lift);
    addVec3(list, "gamma", inputs.gamma);
    addVec3(list, "gain", inputs.gain);
    grading.draw();
    return grading.texture(0);
}

void PostChain::copy(const RenderTarget& destination, TextureHandle texture) {
    const PassScope scope(postPass(PostPass::OutputCopy));
    UniformList& list = beginFullscreenDraw(copyState, destination.width, destination.height);
    list.add(makeUniformTexture("texture0", texture));
    drawFullscreen(*device, destination, quad, copyState);
}

void PostChain::run(int32_t timeMs, const RenderTarget& destination, TextureHandle sceneTexture,
                    const GradingInputs& inputs) {
    const Vec3& c = inputs.bloomColor;
    // Exact comparison: only a bloom colour with all three channels at zero skips the pyramid, and
    // one tiny non-zero channel is enough to run it.
    const bool noBloom = c.x == 0.0f && c.y == 0.0f && c.z == 0.0f;
    // The pyramid reads the ungraded scene, and bloomTint goes into its passes while bloomColor is
    // applied later, in the grading.
    const TextureHandle bloomTexture = noBloom ? TextureHandle{} : bloom.run(sceneTexture, inputs.bloomTint);
    const TextureHandle graded = grade(sceneTexture, bloomTexture, inputs);
    // The argument is evaluated first, so the anti-aliasing pass has finished and closed its scope
    // before the copy opens its own.
    copy(destination, antiAliasing.run(timeMs, graded));
}

}  // namespace velorin
