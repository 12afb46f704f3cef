// The lit surface programs on a flat quad under one unshaped, unshadowed light in fog, against a
// CPU evaluation of the light loop: falloff, absorption on both paths, BRDF, and the per-variant
// material sources (constants, textures, normal map, occlusion, emission).
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cpu_lighting.h"
#include "glsl_probe.h"
#include "math/mat4.h"

namespace velorin {

namespace {

using namespace cpu;

// Draws the quad into kSize x kSize float RGBA pixels and compares the lit programs' output with
// cpuShade at the same quad points, while the moments test works out its own depths. The constants
// below feed both the uniforms and cpuShade, so a change to one moves both sides together;
// kEyeDistance is the exception, as only the CPU side reads it. Each test starts from
// lightUniforms, adds what its variant needs, and describes the same surface in a Material for
// expectShading.
constexpr int kSize = 6;
// Off centre, with x and y differing in sign and size, so distance and direction vary over the
// quad and swapped axes would show up as mismatches.
const V3 kLight = {0.3f, -0.2f, 1.2f};
const V3 kLightColour = {2.0f, 3.0f, 4.0f};
const V3 kMedium = {0.6f, 0.8f, 0.9f};
constexpr float kDensity = 0.4f;
const V3 kAlbedo = {0.7f, 0.5f, 0.3f};
constexpr float kF0 = 0.04f;
constexpr float kRoughness = 0.45f;
// Not passed to runSurface, so it has to agree with the camera used there.
constexpr float kEyeDistance = 2.0f;  // the camera sits 2 units above the quad

// The defaults leave the shading unchanged: flat normal, no occlusion, no emission. A test sets
// just what its variant adds.
struct Material {
    V3 normal = {0, 0, 1};  // tangent-space normal of the normal map (variants with one)
    float ao = 1.0f;
    V3 emission = {0, 0, 0};
};

float absorption(float c, float d) { return d <= 0 ? 1.0f : std::pow(c, d); }

V3 cpuShade(float x, float y, const Material& m) {
    V3 position = {x, y, 0};
    V3 V = normalized(V3{-x, -y, kEyeDistance});
    V3 N = normalized(m.normal);  // tangent frame is (x, y, z) here
    V3 lightVec = kLight + position * -1.0f;
    float dist = std::sqrt(dot(lightVec, lightVec));
    V3 L = lightVec * (1.0f / dist);
    V3 reflectance = cpuBrdf(V, L, N, kAlbedo, kF0, kRoughness).total;
    // Occlusion takes full effect when light and eye lie in the same direction and fades to none
    // at a right angle or beyond. With ao 0.3 and dot(L, V) 0.5 the factor is 0.65.
    float occlusion = mixf(1.0f, m.ao, clampf(dot(L, V), 0, 1));
    const float light[3] = {kLightColour.x, kLightColour.y, kLightColour.z};
    const float medium[3] = {kMedium.x, kMedium.y, kMedium.z};
    const float refl[3] = {reflectance.x, reflectance.y, reflectance.z};
    const float emission[3] = {m.emission.x, m.emission.y, m.emission.z};
    float out[3];
    for (int c = 0; c < 3; ++c) {
        // The 1 in the divisor keeps the falloff finite at distance 0. This absorption covers the
        // path from light to surface.
        float intensity = light[c] / (1 + dist * dist) * absorption(medium[c], kDensity * dist);
        float colour = emission[c] + kPi * intensity * refl[c] * occlusion;
        // Fog on the way to the eye dims emission and reflected light alike. It uses the same 2
        // units for every pixel, the depth below the camera rather than the slanted length of V.
        out[c] = colour * absorption(medium[c], kDensity * kEyeDistance);
    }
    return {out[0], out[1], out[2]};
}

class LitSurfaceTest : public GlslProbeTest {
protected:
    // Holds what the lit variants share. Albedo and roughness are left to the tests, because the
    // same uniform names are plain values in some variants and samplers in others.
    std::vector<Uniform> lightUniforms() {
        static const Mat4 zero{};  // every point outside the light's map: unshadowed
        return {makeUniform1f("mediumDensity", kDensity), makeUniform3f("mediumColor", kMedium.x, kMedium.y, kMedium.z),
                makeUniform1f("time", 0.0f), makeUniformInt("numberOfLights", 1),
                makeUniform4f("lightPositions[0]", kLight.x, kLight.y, kLight.z, 1),
                makeUniform3f("lightColors[0]", kLightColour.x, kLightColour.y, kLightColour.z),
                makeUniform4f("lightProfiles[0]", -1, 0.5f, 0, 0), makeUniformMat4("lcs_from_os[0]", zero),
                // No maps, but a unit of its own: an array sampler may not share one with 2D samplers.
                makeUniformTexture("shadowMaps", TextureHandle{}), makeUniform3f("specularColor", kF0, kF0, kF0)};
    }

    // Pixels are stored row by row with four floats each; alpha is not compared. A wrong size ends
    // this helper only, and the calling test carries on.
    void expectShading(const std::vector<float>& pixels, const Material& m, const std::string& what) {
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize * 4)) << what;
        for (int j = 0; j < kSize; ++j)
            for (int i = 0; i < kSize; ++i) {
                V3 e = cpuShade(2 * pixelCentre(i, kSize) - 1, 2 * pixelCentre(j, kSize) - 1, m);
                const float* p = &pixels[(static_cast<size_t>(j) * kSize + i) * 4];
                std::string where = what + " pixel " + std::to_string(i) + "," + std::to_string(j);
                EXPECT_NEAR(p[0], e.x, 2e-4f * std::max(1.0f, e.x)) << where;
                EXPECT_NEAR(p[1], e.y, 2e-4f * std::max(1.0f, e.y)) << where;
                EXPECT_NEAR(p[2], e.z, 2e-4f * std::max(1.0f, e.z)) << where;
            }
    }

    std::vector<Uniform> withConstants(std::vector<Uniform> u) {
        u.push_back(makeUniform3f("diffuseColor", kAlbedo.x, kAlbedo.y, kAlbedo.z));
        u.push_back(makeUniform1f("roughness", kRoughness));
        return u;
    }

    // Flat textures for the textured variants; the height (normal alpha) is flat too.
    TextureHandle flat(float r, float g, float b, float a = 1.0f) { return makeFlatTexture(4, 4, r, g, b, a); }
    // Maps each component from -1..1 to 0..1. The tilt {0.3, 0.2, 1} normalises to about (0.28,
    // 0.19, 0.94) and is stored as about (0.64, 0.59, 0.97).
    TextureHandle normalTexture(V3 n) {
        V3 u = normalized(n);
        return flat(u.x * 0.5f + 0.5f, u.y * 0.5f + 0.5f, u.z * 0.5f + 0.5f, 0.5f);
    }
};

// Without a normal map both vertex shaders must yield the quad's own +z normal, so one Material
// serves for both.
TEST_F(LitSurfaceTest, ConstantMaterialWithAndWithoutTangents) {
    Material m;
    std::vector<Uniform> u = withConstants(lightUniforms());
    expectShading(runSurface("18_surface_vs.glsl", "19_lit_constant_fs.glsl", kSize, kSize, u), m, "slot 17");
    expectShading(runSurface("21_surface_notangent_vs.glsl", "19_lit_constant_fs.glsl", kSize, kSize, u), m, "slot 23");
}

TEST_F(LitSurfaceTest, ConstantEmissionIsAddedBeforeTheFog) {
    Material m;
    m.emission = {5.0f, 1.0f, 0.5f};
    std::vector<Uniform> u = withConstants(lightUniforms());
    u.push_back(makeUniform3f("emissiveLuminance", m.emission.x, m.emission.y, m.emission.z));
    expectShading(runSurface("21_surface_notangent_vs.glsl", "22_lit_constant_emission_fs.glsl", kSize, kSize, u), m,
                  "slot 19");

    // Without lights only the fogged emission remains.
    u.push_back(makeUniformInt("numberOfLights", 0));
    // The list now holds numberOfLights twice, 1 and then 0, so this relies on the later entry
    // taking effect. Expected red is 5 x 0.665, about 3.32.
    auto dark = runSurface("21_surface_notangent_vs.glsl", "22_lit_constant_emission_fs.glsl", kSize, kSize, u);
    ASSERT_FALSE(dark.empty());
    EXPECT_NEAR(dark[0], m.emission.x * absorption(kMedium.x, kDensity * kEyeDistance), 1e-4f);
}

TEST_F(LitSurfaceTest, TexturedVariantsReadTheirMaps) {
    // Normal map tilted towards +x and +y (tangent +x, bitangent +y), no parallax.
    Material tilted;
    tilted.normal = {0.3f, 0.2f, 1.0f};
    std::vector<Uniform> u = lightUniforms();
    u.push_back(makeUniformTexture("diffuseColor", flat(kAlbedo.x, kAlbedo.y, kAlbedo.z)));
    // The value sits in red alone, so reading another channel would give 0 and fail; the occlusion
    // map below does the same.
    u.push_back(makeUniformTexture("roughness", flat(kRoughness, 0, 0)));
    u.push_back(makeUniformTexture("normal", normalTexture(tilted.normal)));
    // At scale 0 the parallax offset vanishes whatever the stored height of 0.5.
    u.push_back(makeUniform1f("parallaxScale", 0.0f));
    expectShading(runSurface("18_surface_vs.glsl", "23_lit_textured_parallax_fs.glsl", kSize, kSize, u), tilted,
                  "slot 21");

    Material occluded = tilted;
    occluded.ao = 0.3f;
    std::vector<Uniform> withAo = u;
    withAo.push_back(makeUniformTexture("ambientOcclusion", flat(occluded.ao, 0, 0)));
    expectShading(runSurface("18_surface_vs.glsl", "24_lit_textured_ao_fs.glsl", kSize, kSize, withAo), occluded,
                  "slot 22");

    Material glowing = tilted;
    glowing.emission = {0.5f, 2.0f, 1.0f};
    std::vector<Uniform> withEmission = u;
    withEmission.push_back(
        makeUniform3f("emissiveLuminance", glowing.emission.x, glowing.emission.y, glowing.emission.z));
    expectShading(
        runSurface("18_surface_vs.glsl", "26_lit_textured_parallax_emission_fs.glsl", kSize, kSize, withEmission),
        glowing, "slot 25");

    Material emissionMap;
    // Red is above 1, so the match also needs a texture that does not clamp its values.
    emissionMap.emission = {1.5f, 0.25f, 0.75f};
    std::vector<Uniform> mapped = lightUniforms();
    mapped.push_back(makeUniformTexture("diffuseColor", flat(kAlbedo.x, kAlbedo.y, kAlbedo.z)));
    mapped.push_back(makeUniform1f("roughness", kRoughness));
    mapped.push_back(makeUniformTexture("emissiveLuminance",
                                        flat(emissionMap.emission.x, emissionMap.emission.y, emissionMap.emission.z)));
    expectShading(runSurface("18_surface_vs.glsl", "25_lit_textured_emission_fs.glsl", kSize, kSize, mapped),
                  emissionMap, "slot 24");
}

}  // namespace

namespace {

TEST_F(LitSurfaceTest, ShadowMomentsCarryDepthAndItsSlope) {
    // Tilt the quad in view space (z_vs = -2 + 0.5 x): window depth 0.5 + 0.025 x changes by
    // 0.025 x 2 / kSize per pixel along x and not at all along y.
    Mat4 tilted{};
    tilted.m[0] = tilted.m[5] = tilted.m[10] = tilted.m[15] = 1;
    // Matrices are stored column by column: index 2 is row z of column x, and index 14 is the z
    // translation.
    tilted.m[2] = 0.5f;  // row z, column x
    tilted.m[14] = -2;
    for (const char* vertex : {"18_surface_vs.glsl", "21_surface_notangent_vs.glsl"}) {
        auto pixels =
            runSurface(vertex, "20_shadow_moments_fs.glsl", kSize, kSize, {makeUniformMat4("vs_from_os", tilted)});
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize * 4)) << vertex;
        const float slope = 0.025f * 2.0f / kSize;
        for (int i = 0; i < kSize; ++i) {
            float z = 0.5f + 0.025f * (2 * pixelCentre(i, kSize) - 1);
            // One row is enough, since depth does not change along y.
            const float* p = &pixels[(static_cast<size_t>(2) * kSize + i) * 4];
            EXPECT_NEAR(p[0], z, 1e-5f) << vertex << " x " << i;
            // The second moment adds a quarter of the squared slope per pixel. Here the slope is
            // about 0.00833 and the term about 1.7e-5, so the tolerance has to stay well below
            // that or a missing term would pass.
            EXPECT_NEAR(p[1], z * z + 0.25f * slope * slope, 2e-6f) << vertex << " x " << i;
            EXPECT_EQ(p[3], 1.0f);
        }
    }
}

}  // namespace

}  // namespace velorin
