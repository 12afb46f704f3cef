#include "post/bloom.h"
#include "post/post_passes.h"

#include "render/formats.h"
#include "render/fullscreen_pass.h"
#include "render/render_device.h"

namespace velorin {

void BloomPyramid::init(RenderDevice& renderDevice, int32_t width, int32_t height, ProgramHandle downProgram,
                        ProgramHandle upProgram, const GeometryRef& fullScreenQuad) {
    device = &renderDevice;
    quad = fullScreenQuad;
    const TextureFormat formats[1] = {kTextureR11G11B10F};
    for (int32_t k = 0; k < kBloomLevelCount; ++k)
        levels[k].init(renderDevice, width >> k, height >> k, 1, nullptr, formats);
    // Below 512 internal lines the last levels halve to nothing. A framebuffer without pixels
    // cannot be drawn into (the draw is refused with an error) and its texture samples as black,
    // so such a level adds nothing to the one above it: the passes stop at the last level that
    // has pixels, with the same picture and no error.
    levelCount = 0;
    while (levelCount < kBloomLevelCount && (width >> levelCount) > 0 && (height >> levelCount) > 0) ++levelCount;
    downState.program = downProgram;
    upState.program = upProgram;
}

TextureHandle BloomPyramid::run(TextureHandle sourceTexture, const Vec3& tint) {
    const PassScope scope(postPass(PostPass::BloomPyramid));
    TextureHandle source = sourceTexture;
    for (int32_t i = 0; i + 1 < levelCount; ++i) {
        const OffscreenTarget& level = levels[i + 1];
        UniformList& list = beginFullscreenDraw(downState, level.width, level.height);
        list.add(makeUniformTexture("texture0", source));
        list.add(makeUniform3f("color", tint.x, tint.y, tint.z));
        drawFullscreen(*device, level.renderTarget(), quad, downState);
        source = level.textures[0];
    }
    // Level 0 is always written, even when it is the only level (it then samples black).
    for (int32_t n = levelCount > 1 ? levelCount - 2 : 0; n >= 0; --n) {
        const OffscreenTarget& level = levels[n];
        upState.blend = n > 0 ? kAddByAlphaBlend : BlendState{};
        UniformList& list = beginFullscreenDraw(upState, level.width, level.height);
        list.add(makeUniformTexture("texture0", levels[n + 1].textures[0]));
        list.add(makeUniform3f("color", tint.x, tint.y, tint.z));
        drawFullscreen(*device, level.renderTarget(), quad, upState);
    }
    return levels[0].textures[0];
}

}  // namespace velorin
