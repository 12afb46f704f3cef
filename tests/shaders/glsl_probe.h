#pragma once

#include <array>
#include <string>
#include <vector>

#include "render/render_device.h"
#include "support/gl_fixture.h"

namespace velorin {

// Evaluates GLSL expressions from the shared shader snippets on the GPU, one case per pixel, so
// that tests can compare them with a CPU evaluation of the same formulas.
using ProbeInputs = std::array<float, 16>;  // four vec4 inputs per case: in0..in3
using ProbeResult = std::array<float, 4>;

class GlslProbeTest : public GlTest {
protected:
    RenderDevice device{};

    void SetUp() override;
    void TearDown() override;

    // `includes`: lines such as "#include \"lib/brdf.glsl\"" (expanded from the source tree);
    // `body`: statements that read vec4 in0..in3 and assign vec4 result. Fails the test (and
    // returns an empty vector) when the probe does not build.
    // `extra` adds uniforms the body declares itself (e.g. a sampler put into `includes`).
    std::vector<ProbeResult> run(const std::string& includes, const std::string& body,
                                 const std::vector<ProbeInputs>& cases, const std::vector<Uniform>& extra = {});

    // A float RGBA texture of width x height from rgba (bottom row first), linear, clamped.
    TextureHandle makeTexture(int width, int height, const std::vector<float>& rgba);
    TextureHandle makeFlatTexture(int width, int height, float r, float g, float b, float a);
    // The same as a 2D array texture of `layers` (rgba holds them one after the other).
    TextureHandle makeArrayTexture(int width, int height, int layers, const std::vector<float>& rgba);

    // Draws the embedded full-screen fragment source `fileName` with vertex source 00 into a
    // width x height target of `outputs` RGBA32F attachments, after the standard uniforms of that
    // size and then `uniforms`. Returns attachment 0's pixels (or `readOutput`'s), bottom row
    // first, 4 floats each.
    std::vector<float> runFullscreen(const char* fileName, int width, int height, const std::vector<Uniform>& uniforms,
                                     int outputs = 1, int readOutput = 0);

    // Draws a unit quad ([-1, 1]^2 at z = 0, normal +z, tangent +x, uv 0..1, the four-row surface
    // layout) with the embedded surface sources, seen by an orthographic camera 2 units up +z
    // looking down -z that maps the quad onto the whole target. Adds the four matrices, then
    // `uniforms`. Returns the pixels, bottom row first.
    std::vector<float> runSurface(const char* vertexFile, const char* fragmentFile, int width, int height,
                                  const std::vector<Uniform>& uniforms);
};

// Texture coordinate of the centre of pixel (x, y) in a width x height target.
inline float pixelCentre(int i, int size) { return (static_cast<float>(i) + 0.5f) / static_cast<float>(size); }

}  // namespace velorin
