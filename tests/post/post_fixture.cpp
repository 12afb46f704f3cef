/*
 * Builds one shared rendering world on first use and lends it to the tests, along with helpers
 * that upload images and read them back. Suite set-up fills a global that later suites find and
 * reuse. The accessors read through that global, so they need the set-up to have succeeded.
 */
#include "post_fixture.h"
#include "platform/gl_lookup.h"

#include "geometry/mesh_table.h"
#include "render/diagnostics/gl_call_log.h"
#include "render/diagnostics/readback.h"
#include "render/diagnostics/shader_check.h"
#include "timeline/curves.h"

namespace velorin {

namespace {

struct PostWorld {
    RenderDevice device;
    ShaderTable* shaders = nullptr;
    TextureHandle noise;
    std::vector<uint8_t> noiseBytes;
};

PostWorld* gWorld = nullptr;

}  // namespace

void PostTest::SetUpTestSuite() {
    GlTest::SetUpTestSuite();
    // googletest calls this once per suite, so later suites leave here with the world already
    // made. Without a GL context the world stays null and SetUp reports the failure.
    if (gWorld || !ensureGlContext()) return;
    gWorld = new PostWorld;
    ASSERT_TRUE(gWorld->device.init(lookupGlProc));
    initRasterStatePresets();
    constructParamCurves();
    initCurves();
    gWorld->shaders = new ShaderTable(gWorld->device);
    for (int32_t i = 0; gWorld->shaders->step(i); ++i) {}
    ASSERT_TRUE(buildMesh(gWorld->device, MeshRow::FullScreenQuad));
    std::vector<uint8_t>& noise = gWorld->noiseBytes;
    noise.resize(256 * 256 * 4);
    uint32_t state = 0x9e3779b9u;
    for (uint8_t& b : noise) {
        // A fixed seed gives the same noise on each run. Unsigned overflow wraps; the top byte is
        // used because the low bits of such a generator repeat after short periods.
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(state >> 24);
    }
    // byteTexture reaches the device through gWorld, so the pointer has to be set before this
    // call.
    gWorld->noise = byteTexture(256, 256, noise);
}

void PostTest::SetUp() { ASSERT_NE(gWorld, nullptr); }

RenderDevice& PostTest::device() { return gWorld->device; }
const ShaderTable& PostTest::shaders() { return *gWorld->shaders; }
GeometryRef PostTest::quad() { return fullScreenQuadGeometry(); }
TextureHandle PostTest::noiseTexture() { return gWorld->noise; }
const std::vector<uint8_t>& PostTest::noiseBytes() { return gWorld->noiseBytes; }

TextureHandle PostTest::floatTexture(int width, int height, const std::vector<float>& rgba, TextureFormat format) {
    const TextureHandle texture = device().createTexture();
    device().setTextureImage(texture, width, height, format, rgba.data(), &kDefaultSampler);
    return texture;
}

TextureHandle PostTest::depthTexture(int width, int height, const std::vector<float>& depth) {
    return floatTexture(width, height, depth, kTextureR32F);
}

// The format decides how many bytes a pixel takes: four for the default, one for kTextureR8. The
// vector must hold that many for each pixel.
TextureHandle PostTest::byteTexture(int width, int height, const std::vector<uint8_t>& rgba, TextureFormat format) {
    const TextureHandle texture = device().createTexture();
    device().setTextureImage(texture, width, height, format, rgba.data(), &kDefaultSampler);
    return texture;
}

OffscreenTarget PostTest::floatTarget(int width, int height) {
    OffscreenTarget target;
    const TextureFormat formats[1] = {kTextureRgba32F};
    target.init(device(), width, height, 1, nullptr, formats);
    return target;
}

std::vector<float> PostTest::readFloats(FramebufferHandle framebuffer, int width, int height, int attachment) {
    std::vector<float> pixels(static_cast<size_t>(width) * height * 4);
    device().bindFramebuffer(framebuffer);
    finishGpuWork();
    setReadAttachment(attachment);
    readFramebufferRgba32f(0, 0, width, height, pixels.data());
    // The chosen attachment outlasts the read, so it goes back to 0 for code that reads without
    // choosing one.
    setReadAttachment(0);
    return pixels;
}

std::vector<uint8_t> PostTest::readBytes(FramebufferHandle framebuffer, int width, int height, int attachment) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    device().bindFramebuffer(framebuffer);
    finishGpuWork();
    setReadAttachment(attachment);
    readFramebufferRgba8(0, 0, width, height, pixels.data());
    setReadAttachment(0);
    return pixels;
}

// Sums the log's counts for the two instanced entry points, so the log must be started before the
// draws of interest.
long long PostTest::drawCalls() {
    return glCallCount("glDrawArraysInstanced") + glCallCount("glDrawElementsInstanced");
}

}  // namespace velorin
