/*
 * Runs one full-screen shader pass over an image and returns the resulting texture; init must come
 * first, since it sets up the pass and stores the noise handle that run binds.
 */
#include "post/anti_aliasing.h"
#include "post/post_passes.h"

#include "render/formats.h"
#include "render/render_device.h"

namespace velorin {

void AntiAliasingPass::init(RenderDevice& device, int32_t width, int32_t height, ProgramHandle program,
                            TextureHandle noiseTexture, const GeometryRef& quad) {
    // One format for the single colour texture requested below.
    const TextureFormat formats[1] = {kTextureRgba8};
    pass.init(device, width, height, 1, formats, program, quad);
    randomTexture = noiseTexture;
}

TextureHandle AntiAliasingPass::run(int32_t timeMs, TextureHandle gradedTexture) {
    const PassScope scope(postPass(PostPass::AntiAliasing));
    UniformList& list = pass.begin();
    // Milliseconds become seconds: 2500 gives 2.5.
    list.add(makeUniform1f("time", static_cast<float>(timeMs) * 0.001f));
    list.add(makeUniformTexture("randomTexture", randomTexture));
    list.add(makeUniformTexture("texture0", gradedTexture));
    pass.draw();
    return pass.texture(0);
}

}  // namespace velorin
