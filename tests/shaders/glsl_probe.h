#pragma once

#include <array>
#include <string>
#include <vector>

#include "render/render_device.h"
#include "support/gl_fixture.h"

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
    std::vector<ProbeResult> run(const std::string& includes, const std::string& body,
                                 const std::vector<ProbeInputs>& cases);
};
