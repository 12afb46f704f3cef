// The draw list, materials, lights and shadow maps together on the GPU, against a CPU evaluation
// of the lighting formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "demo/shader_table.h"
#include "geometry/mesh_builder.h"
#include "geometry/mesh_table.h"
#include "math/mat4.h"
#include "math/quat.h"
#include "render/diagnostics/gl_call_log.h"
#include "render/diagnostics/shader_check.h"
#include "render/formats.h"
#include "render/render_device.h"
#include "scene/lights.h"
#include "scene/materials.h"
#include "scene/scene_renderer.h"
#include "scene/shadow_maps.h"
#include "scene_test_world.h"
#include "shaders/cpu_lighting.h"
#include "support/gl_fixture.h"
#include "timeline/camera.h"

namespace velorin {

namespace {

constexpr int kImageSize = 24;
constexpr int kMapSize = 128;
constexpr float kPi = 3.14159265f;

// What the suite builds once: programs, meshes, the draw list, a target and a one-map bank.
struct LitWorld {
    RenderDevice& device = *sceneTestDevice();
    ShaderTable* shaders = nullptr;
    SceneRenderer* renderer = nullptr;
    MeshRecord plane{};  // 20 x 20 at y = 0, facing +Y
    MeshRecord box{};    // the unit cube moved to x 0.5..1.5, y 1.5..2.5, z -0.5..0.5
    OffscreenTarget target;
    ShadowMaps bank;
};

LitWorld* gWorld = nullptr;

class SceneLighting : public GlTest {
protected:
    static void SetUpTestSuite() {
        GlTest::SetUpTestSuite();
        if (gWorld || !ensureGlContext()) return;
        ASSERT_NE(sceneTestDevice(), nullptr);
        gWorld = new LitWorld;
        initRasterStatePresets();
        RenderDevice& device = gWorld->device;
        gWorld->shaders = new ShaderTable(device);
        for (int slot = 0; slot <= 18; ++slot) gWorld->shaders->step(slot);
        ASSERT_TRUE(buildMesh(device, MeshRow::FullScreenQuad));  // the full-screen quad of the blur

        MeshBuilder builder(256);
        gWorld->plane = uploadGroundPlane(device, builder);
        builder.makeCubeFaces(63).translate(0.5f, 1.5f, -0.5f);
        gWorld->box = uploadBuilt(device, builder);

        gWorld->renderer = createSceneRenderer(device);
        const TextureFormat formats[2] = {kTextureRgba32F, kTextureDepth};
        gWorld->target.init(device, kImageSize, kImageSize, 2, nullptr, formats);
        gWorld->bank.init(device, gWorld->shaders->program(ProgramSlot::GaussianBlur), 1, kMapSize);
    }

    void SetUp() override { ASSERT_NE(gWorld, nullptr); }

    static Camera overheadCamera() {
        Camera camera;
        camera.position = Vec3{0.0f, 6.0f, 0.0f};
        camera.rotation = pointingDown();  // image up is world -Z
        camera.fieldOfView = 1.0f;
        return camera;
    }

    static Material constantMaterial(Vec3 albedo, float roughness) {
        Material material;
        material.reset();
        material.setConstant(kDiffuseColor, albedo.x, albedo.y, albedo.z)
            .setConstant(kSpecularColor, 0.04f)
            .setConstant(kRoughness, roughness);
        material.colourProgram = gWorld->shaders->program(ProgramSlot::LitConstant);
        material.depthProgram = gWorld->shaders->program(ProgramSlot::ShadowMoments);
        return material;
    }

    // Draws the list's colour pass over the overhead camera; returns RGBA floats, bottom row first.
    std::vector<float> drawColour(const LightSet& lights, const Medium& medium, const CameraMatrices& camera) {
        RenderDevice& device = gWorld->device;
        device.clear(gWorld->target.framebuffer, 0.0f, 0.0f);
        gWorld->renderer->draw(1500, gWorld->target.renderTarget(), rasterDepthLess, camera, lights, &medium, false);
        device.bindFramebuffer(gWorld->target.framebuffer);
        setReadAttachment(0);
        std::vector<float> pixels(kImageSize * kImageSize * 4);
        readFramebufferRgba32f(0, 0, kImageSize, kImageSize, pixels.data());
        return pixels;
    }

    // The ground point seen through the centre of pixel (x, y).
    static Vec3 groundPointAt(const CameraMatrices& camera, int x, int y) {
        const Mat4 ws_from_cs = inverted(camera.viewProjection);
        const float nx = (static_cast<float>(x) + 0.5f) / kImageSize * 2.0f - 1.0f;
        const float ny = (static_cast<float>(y) + 0.5f) / kImageSize * 2.0f - 1.0f;
        auto unproject = [&](float z) {
            const Vec4 p = ws_from_cs * Vec4{nx, ny, z, 1.0f};
            return Vec3{p.x / p.w, p.y / p.w, p.z / p.w};
        };
        const Vec3 a = unproject(-1.0f), b = unproject(0.5f);
        const float t = a.y / (a.y - b.y);
        return a + (b - a) * t;
    }
};

// The light term of the lit shaders for a point of the flat ground, without shadow.
struct GroundLighting {
    Vec3 eye;
    const Light* light;  // colour already normalised
    Mat4 lcs_from_ws;
    Vec3 albedo;
    float roughness;
    Medium medium;
    bool roughnessOneD;  // evaluate the specular with D fixed to 1 / pi

    static float absorption(float c, float d) { return d <= 0.0f ? 1.0f : std::pow(c, d); }

    float profile(Vec3 p) const {
        const Vec4 lcs = lcs_from_ws * Vec4{p.x, p.y, p.z, 1.0f};
        if (light->profile == kProfileNone) return 1.0f;
        const float front = lcs.w > 0.0f ? 1.0f : 0.0f;  // front distance 0
        const float cx = lcs.x / lcs.w, cy = lcs.y / lcs.w;
        const float d2 = cx * cx + cy * cy;
        return front * (1.0f - cpu::smoothstepf(0.8f, 1.0f, d2));  // cone
    }

    Vec3 radiance(Vec3 p) const {
        const cpu::V3 N{0, 1, 0};
        const Vec3 toEye = normalized(eye - p);
        const Vec3 lightVec = light->position - p;
        const float distance = length(lightVec);
        const Vec3 l = lightVec * (1.0f / std::max(0.0001f, distance));
        const cpu::V3 V{toEye.x, toEye.y, toEye.z}, L{l.x, l.y, l.z};
        const cpu::BrdfTerms brdf = cpu::cpuBrdf(V, L, N, cpu::V3{albedo.x, albedo.y, albedo.z}, 0.04f, roughness);
        float specularDelta = 0.0f;
        if (roughnessOneD) {
            // Replace the helper's D by the closed form 1 / pi of alpha = 1.
            const float NdotL = cpu::clampf(cpu::dot(N, L), 0, 1), NdotV = cpu::clampf(cpu::dot(N, V), 0, 1);
            const float common = brdf.G * brdf.F * 0.25f / std::max(1e-8f, NdotV * NdotL) * NdotL;
            specularDelta = (1.0f / cpu::kPi - brdf.D) * common;
        }
        const float shape = profile(p);
        const float viewDepth = eye.y - p.y;  // camera looks straight down
        const Vec3 c = medium.colour;
        const float ld = medium.density * distance, vd = medium.density * viewDepth;
        const Vec3 fog{absorption(c.x, ld) * absorption(c.x, vd), absorption(c.y, ld) * absorption(c.y, vd),
                       absorption(c.z, ld) * absorption(c.z, vd)};
        const Vec3 reflectance{brdf.total.x + specularDelta, brdf.total.y + specularDelta,
                               brdf.total.z + specularDelta};
        const float scale = cpu::kPi * shape / (1.0f + distance * distance);
        return Vec3{scale * light->colour.x * reflectance.x * fog.x, scale * light->colour.y * reflectance.y * fog.y,
                    scale * light->colour.z * reflectance.z * fog.z};
    }
};

struct LightingCase {
    const char* label;
    int32_t profile;
    float roughness;
    Vec3 mediumColour;
    float density;
};

class SceneLightingFormulas : public SceneLighting, public ::testing::WithParamInterface<LightingCase> {};

TEST_P(SceneLightingFormulas, FlatGroundMatchesCpuEvaluation) {
    const LightingCase& c = GetParam();
    const Vec3 albedo{0.6f, 0.5f, 0.4f};
    const Material ground = constantMaterial(albedo, c.roughness);
    gWorld->renderer->clear();
    gWorld->renderer->add(gWorld->plane, ground, identity());

    Light light{Vec3{1.0f, 3.0f, 0.5f}, pointingDown(), Vec3{4.0f, 3.0f, 2.0f}, 2.0f, 0.0f, c.profile};
    LightSet lights;
    lights.shadowMaps = gWorld->bank.maps;
    lights.init(1, &light);
    // The light's clip space as the shadow pass would store it, over a map cleared to (1, 1) the way
    // the pass leaves a light without shadows: the profile applies, nothing is shadowed.
    Camera lightCamera;
    lightCamera.position = light.position;
    lightCamera.rotation = light.rotation;
    lightCamera.fieldOfView = light.coneAngle;
    lights.lcs_from_ws[0] = cameraMatrices(lightCamera, 1.0f, 0.15f).viewProjection;
    gWorld->device.clear(gWorld->bank.targets[0].framebuffer, 1.0f, 1.0f);

    const Medium medium{c.mediumColour, c.density, 0.0f, 0.0f};
    const CameraMatrices camera = cameraMatrices(overheadCamera(), 1.0f, 0.1f);
    const std::vector<float> pixels = drawColour(lights, medium, camera);

    const GroundLighting cpuLight{overheadCamera().position, &light, lights.lcs_from_ws[0], albedo, c.roughness, medium,
                                  c.roughness == 1.0f};
    int checked = 0, lit = 0;
    float brightest = 0.0f, darkest = 1e30f;
    for (int y = 0; y < kImageSize; ++y) {
        for (int x = 0; x < kImageSize; ++x) {
            const Vec3 p = groundPointAt(camera, x, y);
            const Vec3 expected = cpuLight.radiance(p);
            const float* got = &pixels[(y * kImageSize + x) * 4];
            const float e[3] = {expected.x, expected.y, expected.z};
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_NEAR(got[ch], e[ch], 0.01f * e[ch] + 2e-4f) << "pixel " << x << "," << y << " channel " << ch;
            brightest = std::max(brightest, e[0]);
            darkest = std::min(darkest, e[0]);
            lit += e[0] > 1e-3f;
            ++checked;
        }
    }
    // The image must span a real range, or the comparison proves little.
    EXPECT_EQ(checked, kImageSize * kImageSize);
    EXPECT_GT(lit, checked / 4);
    EXPECT_GT(brightest, 2.0f * darkest + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLightingFormulas,
    ::testing::Values(LightingCase{"falloffOnly", kProfileNone, 0.6f, Vec3{1, 1, 1}, 0.0f},
                      LightingCase{"coneProfile", kProfileCone, 0.6f, Vec3{1, 1, 1}, 0.0f},
                      LightingCase{"absorbingMedium", kProfileNone, 0.6f, Vec3{0.5f, 0.8f, 1.0f}, 0.3f},
                      LightingCase{"roughnessOne", kProfileNone, 1.0f, Vec3{1, 1, 1}, 0.0f},
                      LightingCase{"smoothCone", kProfileCone, 0.2f, Vec3{0.9f, 0.9f, 0.95f}, 0.1f}),
    [](const ::testing::TestParamInfo<LightingCase>& param) { return std::string(param.param.label); });

// A black light is skipped by the shadow pass, so its light-space matrix may never have been
// written: all zeros, through which its profile is 0 / 0. It must still add exactly nothing.
TEST_F(SceneLighting, BlackLightAddsNothingEvenWithoutALightMatrix) {
    const Material ground = constantMaterial(Vec3{0.6f, 0.5f, 0.4f}, 0.6f);
    gWorld->renderer->clear();
    gWorld->renderer->add(gWorld->plane, ground, identity());
    const Medium medium{Vec3{0.5f, 0.8f, 1.0f}, 0.1f, 0.0f, 0.0f};
    const CameraMatrices camera = cameraMatrices(overheadCamera(), 1.0f, 0.1f);
    const float nearDistances[1] = {0.15f};
    auto expectNoNan = [](const std::vector<float>& pixels) {
        for (std::size_t i = 0; i < pixels.size(); ++i) ASSERT_FALSE(std::isnan(pixels[i])) << "value " << i;
    };

    for (int32_t profile :
         {kProfileCone, kProfileStreetLight, kProfileParkingLight, kProfileCaustic, kProfileProjector}) {
        SCOPED_TRACE(profile);
        // Alone, through the real shadow pass: the image stays black.
        Light black{Vec3{-1.0f, 3.0f, 0.5f}, pointingDown(), Vec3{0, 0, 0}, 2.0f, 0.0f, profile};
        LightSet alone;
        alone.shadowMaps = gWorld->bank.maps;
        alone.init(1, &black);
        gWorld->bank.render(*gWorld->renderer, 1500, alone, nearDistances);
        for (float element : alone.lcs_from_ws[0].m) ASSERT_EQ(element, 0.0f) << "the pass wrote a matrix";
        const std::vector<float> dark = drawColour(alone, medium, camera);
        expectNoNan(dark);
        for (std::size_t i = 0; i < dark.size(); i += 4) ASSERT_EQ(dark[i] + dark[i + 1] + dark[i + 2], 0.0f) << i / 4;

        // Beside a lit light, the picture is that light's alone.
        Light pair[2] = {
            Light{Vec3{1.0f, 3.0f, 0.5f}, pointingDown(), Vec3{4.0f, 3.0f, 2.0f}, 2.0f, 0.0f, kProfileCone}, black};
        Light single = pair[0];
        Camera lightCamera;
        lightCamera.position = single.position;
        lightCamera.rotation = single.rotation;
        lightCamera.fieldOfView = single.coneAngle;
        const Mat4 lcs = cameraMatrices(lightCamera, 1.0f, 0.15f).viewProjection;
        gWorld->device.clear(gWorld->bank.targets[0].framebuffer, 1.0f, 1.0f);
        LightSet both, one;
        both.shadowMaps = one.shadowMaps = gWorld->bank.maps;
        both.init(2, pair);
        one.init(1, &single);
        both.lcs_from_ws[0] = one.lcs_from_ws[0] = lcs;
        const std::vector<float> withBlack = drawColour(both, medium, camera);
        const std::vector<float> without = drawColour(one, medium, camera);
        expectNoNan(withBlack);
        EXPECT_GT(*std::max_element(without.begin(), without.end()), 0.01f);
        EXPECT_EQ(withBlack, without);
    }
}

class ShadowMapPass : public SceneLighting {
protected:
    // Reads map 0 of the bank (moments in r, g), bottom row first.
    std::vector<float> readMap() {
        gWorld->device.bindFramebuffer(gWorld->bank.targets[0].framebuffer);
        setReadAttachment(0);
        std::vector<float> texels(kMapSize * kMapSize * 4);
        readFramebufferRgba32f(0, 0, kMapSize, kMapSize, texels.data());
        return texels;
    }

    void submitGroundAndBox(const Material& material) {
        gWorld->renderer->clear();
        gWorld->renderer->add(gWorld->plane, material, identity());
        gWorld->renderer->add(gWorld->box, material, identity());
    }
};

TEST_F(ShadowMapPass, BoxCastsAShadowOnTheGround) {
    const Vec3 albedo{0.5f, 0.5f, 0.5f};
    const Material material = constantMaterial(albedo, 0.6f);
    submitGroundAndBox(material);
    Light light{Vec3{3.0f, 5.0f, 0.0f}, pointingDown(), Vec3{5.0f, 5.0f, 5.0f}, 2.0f, 0.0f, kProfileNone};
    LightSet lights;
    lights.shadowMaps = gWorld->bank.maps;
    lights.init(1, &light);
    const float nearDistances[1] = {0.15f};
    gWorld->bank.render(*gWorld->renderer, 1500, lights, nearDistances);

    Camera lightCamera;
    lightCamera.position = light.position;
    lightCamera.rotation = light.rotation;
    lightCamera.fieldOfView = light.coneAngle;
    const Mat4 expectedLcs = cameraMatrices(lightCamera, 1.0f, 0.15f).viewProjection;
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(lights.lcs_from_ws[0].m[k], expectedLcs.m[k], 1e-5f);

    const Medium medium{Vec3{1, 1, 1}, 0.0f, 0.0f, 0.0f};
    const CameraMatrices camera = cameraMatrices(overheadCamera(), 1.0f, 0.1f);
    const std::vector<float> pixels = drawColour(lights, medium, camera);
    const GroundLighting cpuLight{
        overheadCamera().position, &light, lights.lcs_from_ws[0], albedo, 0.6f, medium, false};

    // Ground points: under the box's shadow (the light is at x = 3, the box at x 0.5..1.5, y
    // 1.5..2.5, so its shadow spans about x -2..0.9 and z -1..1), and well clear of it.
    int shadowed = 0, clear = 0;
    for (int y = 0; y < kImageSize; ++y) {
        for (int x = 0; x < kImageSize; ++x) {
            const Vec3 p = groundPointAt(camera, x, y);
            const float got = pixels[(y * kImageSize + x) * 4];
            const float unshadowed = cpuLight.radiance(p).x;
            if (p.x > -1.5f && p.x < 0.0f && std::fabs(p.z) < 0.4f) {
                EXPECT_LT(got, 0.05f * unshadowed) << "shadowed ground at " << p.x << "," << p.z;
                ++shadowed;
            } else if (std::fabs(p.z) > 2.0f || p.x > 2.5f) {
                EXPECT_NEAR(got, unshadowed, 0.03f * unshadowed + 2e-4f) << "lit ground at " << p.x << "," << p.z;
                ++clear;
            }
        }
    }
    EXPECT_GT(shadowed, 4);
    EXPECT_GT(clear, 40);
}

TEST_F(ShadowMapPass, MomentsHoldLightDepthAndTheBlurSoftensEdges) {
    const Material material = constantMaterial(Vec3{0.5f, 0.5f, 0.5f}, 0.6f);
    submitGroundAndBox(material);
    // Straight above the box, so the box covers the middle of the map.
    Light light{Vec3{1.0f, 5.0f, 0.0f}, pointingDown(), Vec3{1, 1, 1}, 2.0f, 0.0f, kProfileStreetLight};
    LightSet lights;
    lights.shadowMaps = gWorld->bank.maps;
    lights.init(1, &light);
    const float nearDistances[1] = {0.15f};
    gWorld->bank.render(*gWorld->renderer, 0, lights, nearDistances);
    const std::vector<float> map = readMap();

    // Window depth of a point at distance d ahead of the light: 1 - near / d.
    auto m1At = [&](int x, int y) { return map[(y * kMapSize + x) * 4]; };
    const float boxTop = 1.0f - 0.15f / 2.5f;  // the box top is 2.5 m below the light
    const float ground = 1.0f - 0.15f / 5.0f;  // straight below, the ground is 5 m away
    EXPECT_NEAR(m1At(kMapSize / 2, kMapSize / 2), boxTop, 1e-3f);
    // Window depth follows the distance along the light's axis, not along the ray: the ground is a
    // plane across the axis, so the corner texels hold the same depth as straight below.
    EXPECT_NEAR(m1At(2, 2), ground, 1e-4f);
    // Second moment: at least the square of the first (variance >= 0).
    EXPECT_GE(map[(kMapSize / 2 * kMapSize + kMapSize / 2) * 4 + 1] + 1e-6f, boxTop * boxTop);

    // Along the middle row the box edge is a hard step in the raw moments; the 9-tap blur spreads
    // it over several texels with values between the two depths.
    int between = 0;
    for (int x = 0; x < kMapSize; ++x) {
        const float v = m1At(x, kMapSize / 2);
        if (v > boxTop + 2e-3f && v < ground - 2e-3f) ++between;
    }
    EXPECT_GE(between, 4);
    EXPECT_LE(between, 20);
}

TEST_F(ShadowMapPass, LightsWithoutAProperConeOrColourLeaveTheirMapClear) {
    const Material material = constantMaterial(Vec3{0.5f, 0.5f, 0.5f}, 0.6f);
    submitGroundAndBox(material);
    const float nearDistances[1] = {0.15f};
    struct Case {
        const char* label;
        float cone;
        Vec3 colour;
    };
    const Case cases[] = {{"pi", 3.1415927f, Vec3{1, 1, 1}},
                          {"zero", 0.0f, Vec3{1, 1, 1}},
                          {"negative", -1.0f, Vec3{1, 1, 1}},
                          {"black", 2.0f, Vec3{0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // First a light that does render, so the map holds depths; then the skipped light.
        Light shadowing{Vec3{1.0f, 5.0f, 0.0f}, pointingDown(), Vec3{1, 1, 1}, 2.0f, 0.0f, kProfileCone};
        LightSet lights;
        lights.shadowMaps = gWorld->bank.maps;
        lights.init(1, &shadowing);
        gWorld->bank.render(*gWorld->renderer, 0, lights, nearDistances);
        ASSERT_LT(readMap()[(kMapSize / 2 * kMapSize + kMapSize / 2) * 4], 0.99f);
        const Mat4 written = lights.lcs_from_ws[0];

        Light skipped{Vec3{1.0f, 5.0f, 0.0f}, pointingDown(), c.colour, c.cone, 0.0f, kProfileCone};
        lights.init(1, &skipped);
        gWorld->bank.render(*gWorld->renderer, 0, lights, nearDistances);
        const std::vector<float> map = readMap();
        for (int i = 0; i < kMapSize * kMapSize; i += 97) {
            ASSERT_EQ(map[i * 4], 1.0f) << i;
            ASSERT_EQ(map[i * 4 + 1], 1.0f) << i;
        }
        // Its light-space matrix keeps what the last rendering light wrote.
        for (int k = 0; k < 16; ++k) EXPECT_EQ(lights.lcs_from_ws[0].m[k], written.m[k]);
    }
}

TEST_F(ShadowMapPass, BankLayersAndEmptyListDrawsNothing) {
    // One array texture of the bank's layers; a target per layer, none past them.
    const ShadowMaps& bank = gWorld->bank;
    ASSERT_TRUE(bank.maps.texture.valid());
    EXPECT_EQ(bank.maps.layers, bank.count);
    const DeviceTexture& maps = gWorld->device.textures[bank.maps.texture];
    EXPECT_EQ(maps.target, 0x8C1Au);  // GL_TEXTURE_2D_ARRAY
    EXPECT_EQ(maps.layers, bank.count);
    for (int i = 0; i < kShadowMapCapacity; ++i) {
        if (i < bank.count) {
            EXPECT_EQ(bank.targets[i].textures[0], bank.maps.texture) << i;
            EXPECT_EQ(bank.targets[i].textures[1], bank.depthTexture) << i;
        } else {
            EXPECT_FALSE(bank.targets[i].framebuffer.valid()) << i;
        }
    }
    // An empty list leaves the target as cleared.
    gWorld->renderer->clear();
    LightSet lights;
    const Medium medium{Vec3{1, 1, 1}, 0.0f, 0.0f, 0.0f};
    const std::vector<float> pixels = drawColour(lights, medium, cameraMatrices(overheadCamera(), 1.0f, 0.1f));
    for (float v : pixels) ASSERT_EQ(v, 0.0f);
}

// Two maps in one array texture share the depth buffer and the blur's intermediate: each layer
// holds what a bank of its light alone would hold, and redrawing one leaves the other as it was.
TEST_F(ShadowMapPass, EachLayerHoldsItsOwnLightsMapAndKeepsItWhenAnotherIsRedrawn) {
    const Material material = constantMaterial(Vec3{0.5f, 0.5f, 0.5f}, 0.6f);
    submitGroundAndBox(material);
    ShadowMaps pair;
    pair.init(gWorld->device, gWorld->shaders->program(ProgramSlot::GaussianBlur), 2, kMapSize);
    auto readLayer = [&](const ShadowMaps& bank, int layer) {
        gWorld->device.bindFramebuffer(bank.targets[layer].framebuffer);
        setReadAttachment(0);
        std::vector<float> texels(kMapSize * kMapSize * 4);
        readFramebufferRgba32f(0, 0, kMapSize, kMapSize, texels.data());
        return texels;
    };
    const float nearDistances[2] = {0.15f, 0.15f};
    Light lights[2] = {Light{Vec3{1.0f, 5.0f, 0.0f}, pointingDown(), Vec3{1, 1, 1}, 2.0f, 0.0f, kProfileCone},
                       Light{Vec3{-2.0f, 4.0f, 1.0f}, pointingDown(), Vec3{1, 1, 1}, 1.5f, 0.0f, kProfileCone}};
    LightSet both;
    both.shadowMaps = pair.maps;
    both.init(2, lights);
    pair.render(*gWorld->renderer, 0, both, nearDistances);
    const std::vector<float> layer0 = readLayer(pair, 0), layer1 = readLayer(pair, 1);
    EXPECT_NE(layer0, layer1);

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Light alone = lights[i];
        LightSet single;
        single.shadowMaps = gWorld->bank.maps;
        single.init(1, &alone);
        gWorld->bank.invalidate();
        gWorld->bank.render(*gWorld->renderer, 0, single, nearDistances);
        EXPECT_EQ(readLayer(gWorld->bank, 0), i == 0 ? layer0 : layer1);
    }

    lights[1].position = Vec3{-1.0f, 4.0f, 1.0f};
    both.init(2, lights);
    pair.render(*gWorld->renderer, 0, both, nearDistances);
    EXPECT_EQ(readLayer(pair, 0), layer0) << "redrawing layer 1 changed layer 0";
    EXPECT_NE(readLayer(pair, 1), layer1);
}

}  // namespace

// A map is drawn again exactly when what it shows can have changed: the light or a caster moved.
TEST_F(ShadowMapPass, RedrawsOnlyWhenALightOrACasterInItsViewMoved) {
    const Material material = constantMaterial(Vec3{0.5f, 0.5f, 0.5f}, 0.6f);
    Light light{Vec3{3.0f, 5.0f, 0.0f}, pointingDown(), Vec3{5.0f, 5.0f, 5.0f}, 2.0f, 0.0f, kProfileNone};
    LightSet lights;
    lights.shadowMaps = gWorld->bank.maps;
    const float nearDistances[1] = {0.15f};
    auto renderCountingDraws = [&](const Mat4& boxPlacement) {
        gWorld->renderer->clear();
        gWorld->renderer->add(gWorld->plane, material, identity());
        gWorld->renderer->add(gWorld->box, material, boxPlacement);
        lights.init(1, &light);
        startGlCallLog();
        gWorld->bank.render(*gWorld->renderer, 1500, lights, nearDistances);
        const long long draws = glCallCount("glDrawArraysInstanced") + glCallCount("glDrawElementsInstanced");
        stopGlCallLog();
        return draws;
    };
    gWorld->bank.invalidate();
    ASSERT_GT(renderCountingDraws(identity()), 0);
    const std::vector<float> first = readMap();

    struct Case {
        const char* what;
        Vec3 lightPosition;
        Mat4 box;
        bool redraws;
    };
    const Case cases[] = {
        {"nothing moved", Vec3{3.0f, 5.0f, 0.0f}, identity(), false},
        {"the light moved", Vec3{2.0f, 5.0f, 0.0f}, identity(), true},
        {"nothing moved since", Vec3{2.0f, 5.0f, 0.0f}, identity(), false},
        {"the caster moved", Vec3{2.0f, 5.0f, 0.0f}, translation(-1.0f, 0.0f, 0.0f), true},
        {"the caster left the light's view", Vec3{2.0f, 5.0f, 0.0f}, translation(200.0f, 0.0f, 0.0f), true},
        {"it moved on outside the view", Vec3{2.0f, 5.0f, 0.0f}, translation(300.0f, 0.0f, 0.0f), false},
        {"both back where they were", Vec3{3.0f, 5.0f, 0.0f}, identity(), true},
    };
    std::vector<float> previous = first;
    for (const Case& c : cases) {
        light.position = c.lightPosition;
        const long long draws = renderCountingDraws(c.box);
        const std::vector<float> map = readMap();
        if (c.redraws) {
            EXPECT_GT(draws, 0) << c.what;
            EXPECT_NE(map, previous) << c.what << ": the map did not change";
        } else {
            EXPECT_EQ(draws, 0) << c.what;
            EXPECT_EQ(map, previous) << c.what << ": a skipped map changed";
        }
        previous = map;
    }
    EXPECT_EQ(previous, first) << "the map drawn again for the first scene differs from its first drawing";
}

}  // namespace velorin
