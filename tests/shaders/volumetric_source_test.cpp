// The scattering march of source 16 against a CPU march of the same segment.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "glsl_probe.h"
#include "math/mat4.h"

namespace velorin {

namespace {

struct MarchSetup {
    float depth = 0.75f;   // window depth of every pixel
    float jitter = 0.25f;  // red channel of the random texture
    float light[3] = {0.1f, -0.2f, 0.0f};
    float colour[3] = {1.0f, 2.0f, 3.0f};
    float medium[3] = {0.5f, 0.7f, 0.9f};
    float density = 0.3f;
    float g = 0.4f;
    float intensity = 2.0f;
    int steps = 8;
    float zScale = 1.0f;  // ws_from_cs stretches clip z by this factor
};

// With ws_from_cs = diag(1, 1, zScale, 1) the eye ray of a pixel runs from (ndc, -zScale) to
// (ndc, zScale (2 depth - 1)).
std::vector<float> cpuScatter(const MarchSetup& s, float u, float v) {
    float o[3] = {2 * u - 1, 2 * v - 1, -s.zScale};
    float maxt = 2 * s.depth * s.zScale;  // the ray runs along +z
    float startt = 0, endt = std::min(maxt, startt + 80.0f);
    float stepWeight = (endt - startt) / static_cast<float>(s.steps);
    std::vector<float> sum(3, 0.0f);
    for (float j = s.jitter; j < static_cast<float>(s.steps); j += 1) {
        float x = j / static_cast<float>(s.steps);
        float t = endt + (startt - endt) * x;
        float p[3] = {o[0], o[1], o[2] + t};
        float L[3] = {s.light[0] - p[0], s.light[1] - p[1], s.light[2] - p[2]};
        float dist = std::sqrt(L[0] * L[0] + L[1] * L[1] + L[2] * L[2]);
        float cosTheta = L[2] / std::max(0.0001f, dist);
        float hg = 0.25f * (1 - s.g * s.g) / std::pow(1 + s.g * s.g - 2 * s.g * cosTheta, 1.5f);
        for (int c = 0; c < 3; ++c) {
            float towardsLight = stepWeight * s.colour[c] / (1 + dist * dist) * std::pow(s.medium[c], s.density * dist);
            sum[c] += towardsLight * hg * std::pow(s.medium[c], s.density * t);
        }
    }
    for (float& c : sum) c *= s.intensity;
    return sum;
}

class VolumetricSourceTest : public GlslProbeTest {
protected:
    std::vector<float> draw(const MarchSetup& s, int width, int height, bool lightOn = true) {
        Mat4 identity{};
        identity.m[0] = identity.m[5] = identity.m[10] = identity.m[15] = 1;
        Mat4 zero{};
        Mat4 stretch = identity;
        stretch.m[10] = s.zScale;
        return runFullscreen(
            "16_volumetric_fs.glsl", width, height,
            {makeUniformMat4("vs_from_ws", identity), makeUniformMat4("ws_from_cs", stretch),
             makeUniform1f("time", 0.5f), makeUniformInt("numberOfLights", 1),
             makeUniform4f("lightPositions[0]", s.light[0], s.light[1], s.light[2], 1),
             lightOn ? makeUniform3f("lightColors[0]", s.colour[0], s.colour[1], s.colour[2])
                     : makeUniform3f("lightColors[0]", 0, 0, 0),
             // No shape and a cone of 240 degrees: the whole segment is marched.
             makeUniform4f("lightProfiles[0]", -1, -0.5f, 0, 0),
             // A light clip matrix of zeros puts every sample outside the map (w = 0): unshadowed.
             makeUniformMat4("lcs_from_os[0]", zero),
             makeUniform3f("mediumColor", s.medium[0], s.medium[1], s.medium[2]),
             makeUniform1f("mediumDensity", s.density),
             makeUniformTexture("depthMap", makeFlatTexture(width, height, s.depth, 0, 0, 1)),
             makeUniformTexture("randomTexture", makeFlatTexture(256, 256, s.jitter, 0, 0, 0)),
             // No maps, but a unit of its own: an array sampler may not share one with 2D samplers.
             makeUniformTexture("shadowMaps", TextureHandle{}), makeUniform1f("forwardScatteringStrength", s.g),
             makeUniform1f("scatteringIntensity", s.intensity), makeUniformInt("marchingSteps", s.steps)});
    }
};

TEST_F(VolumetricSourceTest, MarchMatchesACpuMarchOfTheSameSegment) {
    const int w = 4, h = 3;
    MarchSetup setup;
    auto pixels = draw(setup, w, h);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto expected = cpuScatter(setup, pixelCentre(x, w), pixelCentre(y, h));
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(pixels[(y * w + x) * 4 + c], expected[c], 1e-4f * std::max(1.0f, expected[c]))
                    << "pixel " << x << "," << y << " channel " << c;
        }
}

TEST_F(VolumetricSourceTest, NoScatteringWithoutIntensityOrLight) {
    MarchSetup setup;
    setup.intensity = 0;
    auto off = draw(setup, 2, 2);
    ASSERT_FALSE(off.empty());
    for (size_t i = 0; i < off.size(); i += 4) EXPECT_EQ(off[i] + off[i + 1] + off[i + 2], 0.0f);

    MarchSetup dark;
    auto black = draw(dark, 2, 2, false);
    ASSERT_FALSE(black.empty());
    for (size_t i = 0; i < black.size(); i += 4) EXPECT_EQ(black[i] + black[i + 1] + black[i + 2], 0.0f);
}

TEST_F(VolumetricSourceTest, SkySegmentIsCappedAtEightyUnits) {
    // Depth 1 (sky) is pulled to 1 - 1e-6; stretched, the eye segment is 200 units long, and the
    // march covers only its first 80 (the light sits inside them).
    MarchSetup setup;
    setup.depth = 1.0f;
    setup.zScale = 100.0f;
    setup.light[2] = -60.0f;
    auto pixels = draw(setup, 2, 2);
    ASSERT_FALSE(pixels.empty());
    MarchSetup clamped = setup;
    clamped.depth = 1.0f - 1e-6f;
    auto expected = cpuScatter(clamped, pixelCentre(0, 2), pixelCentre(0, 2));
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixels[c], expected[c], 1e-3f * std::max(1.0f, expected[c]));
}

}  // namespace

}  // namespace velorin
