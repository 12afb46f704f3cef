#pragma once

#include <cstdint>
#include <vector>

#include "demo/shader_table.h"
#include "render/render_device.h"
#include "support/gl_fixture.h"

namespace velorin {

// One device for the whole test process with every program of the table, the full-screen quad of
// the mesh table, the parameter curves and a 256 x 256 noise texture; plus helpers that write
// synthetic images and read results back.
class PostTest : public GlTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    static RenderDevice& device();
    static const ShaderTable& shaders();
    static GeometryRef quad();
    static TextureHandle noiseTexture();
    // Its texels, RGBA, row by row.
    static const std::vector<uint8_t>& noiseBytes();

    // A linear, clamped texture from rgba floats (bottom row first) in `format` (float formats).
    static TextureHandle floatTexture(int width, int height, const std::vector<float>& rgba,
                                      TextureFormat format = kTextureRgba32F);
    // One float channel per pixel (bottom row first), R32F: stands in for the scene depth.
    static TextureHandle depthTexture(int width, int height, const std::vector<float>& depth);
    // RGBA8 from bytes.
    static TextureHandle byteTexture(int width, int height, const std::vector<uint8_t>& rgba,
                                     TextureFormat format = kTextureRgba8);
    static OffscreenTarget floatTarget(int width, int height);

    // Attachment `attachment` of a framebuffer: floats (4 per pixel) or bytes (4 per pixel).
    static std::vector<float> readFloats(FramebufferHandle framebuffer, int width, int height, int attachment = 0);
    static std::vector<uint8_t> readBytes(FramebufferHandle framebuffer, int width, int height, int attachment = 0);
    static long long drawCalls();
};

// Window depth of a point d metres away with the scenes' projection (near 0.1, far at infinity).
inline float windowDepth(float distance) { return 1.0f - 0.1f / distance; }

}  // namespace velorin
