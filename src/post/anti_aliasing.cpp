#include "post/anti_aliasing.h"

#include "render/formats.h"
#include "render/render_device.h"

void AntiAliasingPass::init(RenderDevice& device, int32_t width, int32_t height, int32_t program,
                            int32_t noiseTexture, const GeometryRef& quad) {
    const int formats[1] = {kTextureRgba8};
    pass.init(device, width, height, 1, formats, program, quad);
    randomTexture = noiseTexture;
}

int32_t AntiAliasingPass::run(int32_t timeMs, int32_t gradedTexture) {
    UniformList& list = pass.begin();
    list.add(makeUniform1f("time", static_cast<float>(timeMs) * 0.001f));
    list.add(makeUniformTexture("randomTexture", randomTexture));
    list.add(makeUniformTexture("texture0", gradedTexture));
    pass.draw();
    return pass.texture(0);
}
