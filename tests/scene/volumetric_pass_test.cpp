// The scattering pass on the GPU: cone intervals and phase values of the shared GLSL it runs, the
// march it sends against a CPU march, and a spot light in fog over a plane with a box in its beam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "demo/pass_programs.h"
#include "demo/shader_table.h"
#include "geometry/mesh_builder.h"
#include "geometry/mesh_table.h"
#include "math/mat4.h"
#include "math/quat.h"
#include "render/diagnostics/shader_check.h"
#include "render/formats.h"
#include "render/fullscreen_pass.h"
#include "render/render_device.h"
#include "scene/lights.h"
#include "scene/materials.h"
#include "scene/scene_renderer.h"
#include "scene/shadow_maps.h"
#include "scene/volumetric_pass.h"
#include "scene_test_world.h"
#include "shaders/embedded_shaders.h"
#include "support/cpu_image.h"
#include "support/gl_fixture.h"
#include "timeline/camera.h"

namespace velorin {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSceneSize = 64;  // the pass runs at 32 x 32
constexpr int kMapSize = 128;

struct FogWorld {
    RenderDevice& device = *sceneTestDevice();
    ShaderTable* shaders = nullptr;
    SceneRenderer* renderer = nullptr;
    MeshRecord plane{};        // 20 x 20 at y = 0, facing +Y
    MeshRecord slab{};         // x 0.15..1.15, y 3..3.3, z -1.5..1.5
    OffscreenTarget scene;     // RGBA32F colour + depth, for reading the added light exactly
    OffscreenTarget hdrScene;  // the demo's format: packed HDR colour + depth
    ShadowMaps bank;
    VolumetricPass pass;
    ProgramHandle probeProgram;
    OffscreenTarget probeTarget;
};

FogWorld* gWorld = nullptr;

std::string readSnippet(const char* name) {
    std::ifstream file(std::string(VELORIN_SOURCE_DIR) + "/src/shaders/lib/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// One-pixel evaluations of the cone and phase snippets the scattering source includes: the
// uniforms describe one case, the pixel returns (hit, smaller end, larger end, phase).
std::string probeSource() {
    return "#version 460\n" + readSnippet("cone.glsl") + readSnippet("phase.glsl") +
           "uniform vec3 rayOrigin; uniform vec3 rayDirection;\n"
           "uniform vec3 apex; uniform vec3 axis; uniform float cosa;\n"
           "uniform vec2 phaseArgs;\n"
           "layout(location = 0) out vec4 probeResult;\n"
           "void main() {\n"
           "    Ray r; r.o = rayOrigin; r.d = normalize(rayDirection);\n"
           "    Cone s; s.c = apex; s.v = normalize(axis); s.cosa = cosa;\n"
           "    vec2 hit;\n"
           "    bool h = intersectCone(r, s, hit);\n"
           "    probeResult = vec4(h ? 1.0 : 0.0, min(hit.x, hit.y), max(hit.x, hit.y),\n"
           "                       HenyeyGreenstein(phaseArgs.x, phaseArgs.y));\n"
           "}\n";
}

// A 256 x 256 random texture whose every texel is `red`: a fixed jitter of red / 255.
TextureHandle flatRandomTexture(uint8_t red) {
    std::vector<uint8_t> texels(256 * 256 * 4, 0);
    for (size_t i = 0; i < texels.size(); i += 4) texels[i] = red;
    const TextureHandle texture = gWorld->device.createTexture();
    gWorld->device.setTextureImage(texture, 256, 256, kTextureRgba8, texels.data(), &kDefaultSampler);
    return texture;
}

// A depth texture of the scene's size holding byte / 255 everywhere (uploaded as 32-bit unsigned
// normalised values, of which byte x 0x01010101 is exactly byte / 255).
TextureHandle flatDepthTexture(uint8_t byte) {
    std::vector<uint32_t> depth(kSceneSize * kSceneSize, byte * 0x01010101u);
    const TextureHandle texture = gWorld->device.createTexture();
    gWorld->device.setTextureImage(texture, kSceneSize, kSceneSize, kTextureDepth, depth.data(), &kDefaultSampler);
    return texture;
}

std::vector<float> readTarget(const OffscreenTarget& target) {
    gWorld->device.bindFramebuffer(target.framebuffer);
    setReadAttachment(0);
    std::vector<float> pixels(static_cast<size_t>(target.width) * target.height * 4);
    readFramebufferRgba32f(0, 0, target.width, target.height, pixels.data());
    return pixels;
}

class VolumetricPassTest : public GlTest {
protected:
    static void SetUpTestSuite() {
        GlTest::SetUpTestSuite();
        if (gWorld || !ensureGlContext()) return;
        ASSERT_NE(sceneTestDevice(), nullptr);
        gWorld = new FogWorld;
        initRasterStatePresets();
        RenderDevice& device = gWorld->device;
        gWorld->shaders = new ShaderTable(device);
        for (int slot = 0; slot <= 18; ++slot) gWorld->shaders->step(slot);
        ASSERT_TRUE(buildMesh(device, MeshRow::FullScreenQuad));

        MeshBuilder builder(256);
        gWorld->plane = uploadGroundPlane(device, builder);
        builder.makeCubeFaces(63).scale(1.0f, 0.3f, 3.0f).translate(0.15f, 3.0f, -1.5f);
        gWorld->slab = uploadBuilt(device, builder);

        gWorld->renderer = createSceneRenderer(device);
        const TextureFormat exact[2] = {kTextureRgba32F, kTextureDepth};
        gWorld->scene.init(device, kSceneSize, kSceneSize, 2, nullptr, exact);
        const TextureFormat packed[2] = {kTextureR11G11B10F, kTextureDepth};
        gWorld->hdrScene.init(device, kSceneSize, kSceneSize, 2, nullptr, packed);
        gWorld->bank.init(device, gWorld->shaders->program(ProgramSlot::GaussianBlur), 1, kMapSize);
        gWorld->pass.init(device, kSceneSize, kSceneSize, 8, volumetricPrograms(gWorld->shaders->programs()),
                          flatRandomTexture(0));

        std::string log;
        const std::string source = probeSource();
        const char* vertex = findEmbeddedShader("00_fullscreen_vs.glsl");
        ASSERT_NE(vertex, nullptr);
        unsigned vs = compileShaderChecked(ShaderStage::Vertex, vertex, log);
        unsigned fs = compileShaderChecked(ShaderStage::Fragment, source.c_str(), log);
        unsigned linked = (vs && fs) ? linkProgramChecked(vs, fs, log) : 0u;
        deleteShaderObject(vs);
        deleteShaderObject(fs);
        deleteProgramObject(linked);
        ASSERT_NE(linked, 0u) << log;
        gWorld->probeProgram = device.createProgram();
        ShaderSource sources[2] = {{glenum::kVertexShader, vertex}, {glenum::kFragmentShader, source.c_str()}};
        device.buildProgram(gWorld->probeProgram, sources);
        const TextureFormat probeFormat[1] = {kTextureRgba32F};
        gWorld->probeTarget.init(device, 1, 1, 1, nullptr, probeFormat);
    }

    void SetUp() override { ASSERT_NE(gWorld, nullptr); }

    // From 9 m in front of the lamp, at half its height: the whole beam, the slab and the ground.
    static CameraMatrices sideView() {
        Camera camera;
        camera.position = Vec3{0.0f, 2.5f, 9.0f};
        camera.fieldOfView = 1.0f;
        return cameraMatrices(camera, 1.0f, 0.1f);
    }

    static Material groundMaterial() {
        Material material;
        material.reset();
        material.setConstant(kDiffuseColor, 0.5f, 0.5f, 0.5f)
            .setConstant(kSpecularColor, 0.04f)
            .setConstant(kRoughness, 0.6f);
        material.colourProgram = gWorld->shaders->program(ProgramSlot::LitConstant);
        material.depthProgram = gWorld->shaders->program(ProgramSlot::ShadowMoments);
        return material;
    }

    struct Probe {
        bool hit;
        float start, end, phase;
    };

    // intersectCone(ray {o, normalize(d)}, cone {k, c, normalize(v)}) and HenyeyGreenstein(cosTheta, g).
    static Probe runProbe(Vec3 o, Vec3 d, Vec3 c, Vec3 v, float k, float cosTheta = 0.0f, float g = 0.0f) {
        RenderState state;
        state.program = gWorld->probeProgram;
        addScreenUniforms(state.uniforms, 1, 1);
        state.uniforms.add(makeUniform3f("rayOrigin", o.x, o.y, o.z));
        state.uniforms.add(makeUniform3f("rayDirection", d.x, d.y, d.z));
        state.uniforms.add(makeUniform3f("apex", c.x, c.y, c.z));
        state.uniforms.add(makeUniform3f("axis", v.x, v.y, v.z));
        state.uniforms.add(makeUniform1f("cosa", k));
        state.uniforms.add(makeUniform2f("phaseArgs", cosTheta, g));
        gWorld->device.draw(gWorld->probeTarget.renderTarget(), rasterNoDepth, gWorld->pass.quad, state);
        const std::vector<float> pixel = readTarget(gWorld->probeTarget);
        return Probe{pixel[0] == 1.0f, pixel[1], pixel[2], pixel[3]};
    }

    // The plane and the slab in the draw list, the light's shadow map rendered, the colour pass
    // drawn into `target`: what a scene's update and the first half of its draw leave.
    static void drawScene(const OffscreenTarget& target, LightSet& lights, const Medium& medium,
                          const CameraMatrices& camera, float skyRed = 0.0f, float skyGreen = 0.0f) {
        static const Material material = groundMaterial();
        gWorld->renderer->clear();
        gWorld->renderer->add(gWorld->plane, material, identity());
        gWorld->renderer->add(gWorld->slab, material, identity());
        const float nearDistances[1] = {0.15f};
        gWorld->bank.render(*gWorld->renderer, 0, lights, nearDistances);
        gWorld->device.clear(target.framebuffer, skyRed, skyGreen);
        gWorld->renderer->draw(0, target.renderTarget(), rasterDepthLess, camera, lights, &medium, false);
    }
};

// ---- The cone interval and the phase function of the march -------------------------------------

TEST_F(VolumetricPassTest, ConeIntervalsOfRaysAgainstALightCone) {
    // A light at the origin shining down (-y). With a 45 degree half angle the lit disc at depth h
    // has radius h.
    const float k45 = std::sqrt(0.5f);
    const Vec3 down{0, -1, 0}, apex{0, 0, 0};
    const float steep = std::sqrt(5.0f) / 3.0f;
    struct Case {
        const char* what;
        Vec3 o, d;
        float k;
        bool hit;
        float start, end;  // smaller end first
    };
    const Case cases[] = {
        {"both hits in front", {-5, -1, 0}, {1, 0, 0}, k45, true, 4, 6},
        {"one hit behind the origin", {0, -1, 0}, {1, 0, 0}, k45, true, -1, 1},
        {"both hits behind the origin", {5, -1, 0}, {1, 0, 0}, k45, false, 0, 0},
        {"origin inside, other root on the backward half", {0, -1, 0}, {1, 2, 0}, k45, true, 0, steep},
        {"origin inside, never leaving", {0, -1, 0}, {0, -1, 0}, k45, true, 0, 1000000},
        {"outside, entering and never leaving", {-3, -1, 0}, {1, -2, 0}, k45, true, 2 * std::sqrt(5.0f) / 3, 1000000},
        {"miss beside the cone", {-5, -1, 5}, {1, 0, 0}, k45, false, 0, 0},
        {"only the backward half", {-5, 1, 0}, {1, 0, 0}, k45, false, 0, 0},
        // Exact double root: the ray grazes the apex of a 60 degree cone from outside. The interval
        // opens at the touching point and stays open: the light's profile, not the interval, keeps
        // such rays dark.
        {"grazing the apex", {-5, 0, 0}, {1, 0, 0}, 0.5f, true, 5, 1000000},
    };
    for (const Case& c : cases) {
        const Probe p = runProbe(c.o, c.d, apex, down, c.k);
        EXPECT_EQ(p.hit, c.hit) << c.what;
        if (!c.hit || !p.hit) continue;
        EXPECT_NEAR(p.start, c.start, 1e-3f * std::max(1.0f, std::fabs(c.start))) << c.what;
        EXPECT_NEAR(p.end, c.end, 1e-3f * std::max(1.0f, std::fabs(c.end))) << c.what;
    }

    // Tangent to the side of the cone at (0, -1, 1): rounding decides between a miss and a touch,
    // but a touch must begin where the ray meets the surface.
    const Probe tangent = runProbe({-5, -1, 1}, {1, 0, 0}, apex, down, k45);
    if (tangent.hit) {
        EXPECT_NEAR(tangent.start, 5.0f, 0.05f);
    }
    // Moving the same ray a little inwards gives a short chord around the touching point.
    const Probe chord = runProbe({-5, -1, 0.98f}, {1, 0, 0}, apex, down, k45);
    ASSERT_TRUE(chord.hit);
    EXPECT_GT(chord.start, 4.7f);
    EXPECT_LT(chord.end, 5.3f);
    EXPECT_LT(chord.start, chord.end);
}

TEST_F(VolumetricPassTest, PhaseFunctionValuesAndItsIntegral) {
    auto hg = [](float cosTheta, float g) {
        return 0.25f * (1 - g * g) / std::pow(1 + g * g - 2 * g * cosTheta, 1.5f);
    };
    const Vec3 o{0, 0, 0}, d{1, 0, 0}, v{0, -1, 0};
    struct Case {
        float cosTheta, g, expected;
    };
    const Case cases[] = {
        {0.3f, 0.0f, 0.25f},                    // isotropic: the constant itself
        {1.0f, 0.5f, 1.5f},                     // forward peak 0.25 * 0.75 / 0.125
        {-1.0f, 0.5f, 0.25f * 0.75f / 3.375f},  // backward
        {0.4f, 0.75f, hg(0.4f, 0.75f)},
        {-0.2f, -0.3f, hg(-0.2f, -0.3f)},  // negative g favours back-scattering
    };
    for (const Case& c : cases) {
        const Probe p = runProbe(o, d, o, v, 0.5f, c.cosTheta, c.g);
        EXPECT_NEAR(p.phase, c.expected, 1e-5f * std::max(1.0f, c.expected)) << c.cosTheta << " " << c.g;
    }
    // With 0.25 in place of 1 / (4 pi), the phase integrates to pi over the sphere for every g.
    for (float g : {0.0f, 0.4f, 0.75f}) {
        const int n = 96;
        double integral = 0.0;
        for (int i = 0; i < n; ++i) {
            const float mu = -1.0f + (static_cast<float>(i) + 0.5f) * 2.0f / n;
            integral += runProbe(o, d, o, v, 0.5f, mu, g).phase * (2.0 / n) * 2.0 * kPi;
        }
        EXPECT_NEAR(integral, kPi, 0.02 * kPi) << "g " << g;
    }
}

// ---- The march the pass sends ------------------------------------------------------------------

struct D3 {
    double x, y, z;
};
D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator*(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The march of one half-size pixel for lights without shaping or shadow whose cone covers the
// whole sphere (lightProfiles.y <= 0): the eye segment from the near plane to the depth, capped
// at 80 units. Returns the scattered colour before the blur.
Vec3 cpuScatter(const CameraMatrices& camera, float u, float v, float depth, float jitter, int steps,
                const Light& light, const Medium& medium) {
    const Mat4 ws_from_cs = inverted(camera.viewProjection);
    auto unproject = [&](float zNdc) {
        const Vec4 p = ws_from_cs * Vec4{2 * u - 1, 2 * v - 1, zNdc, 1.0f};
        return D3{p.x / p.w, p.y / p.w, p.z / p.w};
    };
    const float z = std::min(1.0f - 1e-6f, depth);
    const D3 o = unproject(-1.0f);
    const D3 end = unproject(2 * z - 1);
    const D3 segment = end - o;
    const double maxt = std::sqrt(dot(segment, segment));
    const D3 d = segment * (1.0 / maxt);
    const double startt = 0.0, endt = std::min(maxt, startt + 80.0);
    const double stepWeight = (endt - startt) / steps;
    const double g = medium.forwardScatteringStrength;
    const D3 lightPos{light.position.x, light.position.y, light.position.z};
    const double colour[3] = {light.colour.x, light.colour.y, light.colour.z};
    const double fog[3] = {medium.colour.x, medium.colour.y, medium.colour.z};
    double sum[3] = {0, 0, 0};
    for (double j = jitter; j < steps; j += 1.0) {
        const double s = endt + (startt - endt) * (j / steps);
        const D3 lightVec = lightPos - (o + d * s);
        const double ldist = std::sqrt(dot(lightVec, lightVec));
        const double cosTheta = dot(lightVec, d) / std::max(0.0001, ldist);
        const double phase = 0.25 * (1 - g * g) / std::pow(1 + g * g - 2 * g * cosTheta, 1.5);
        for (int c = 0; c < 3; ++c) {
            const double towardsLight =
                stepWeight * colour[c] / (1 + ldist * ldist) * std::pow(fog[c], medium.density * ldist);
            sum[c] += towardsLight * phase * std::pow(fog[c], medium.density * s);
        }
    }
    const double gain = medium.scatteringIntensity;
    return Vec3{static_cast<float>(sum[0] * gain), static_cast<float>(sum[1] * gain),
                static_cast<float>(sum[2] * gain)};
}

// Runs only the scatter draw over a flat depth and compares every pixel of the half-size image
// with cpuScatter. Returns the largest red value seen.
float expectScatterMatchesCpu(const CameraMatrices& camera, uint8_t depthByte, uint8_t jitterByte, int steps,
                              const LightSet& lights, const Medium& medium) {
    VolumetricPass& pass = gWorld->pass;
    const int savedSteps = pass.marchingSteps;
    const TextureHandle savedRandom = pass.randomTexture;
    pass.marchingSteps = steps;
    pass.randomTexture = flatRandomTexture(jitterByte);
    pass.scatter(2500, flatDepthTexture(depthByte), camera, lights, medium);
    const std::vector<float> pixels = readTarget(pass.target);
    pass.marchingSteps = savedSteps;
    pass.randomTexture = savedRandom;

    const int w = pass.target.width, h = pass.target.height;
    const float depth = static_cast<float>(depthByte) / 255.0f;
    const float jitter = static_cast<float>(jitterByte) / 255.0f;
    float brightest = 0.0f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            const Vec3 e = cpuScatter(camera, u, v, depth, jitter, steps, lights.lights[0], medium);
            const float expected[3] = {e.x, e.y, e.z};
            const float* got = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], expected[c], 0.03f * expected[c] + 1e-5f)
                    << "pixel " << x << "," << y << " channel " << c << " steps " << steps;
            brightest = std::max(brightest, got[0]);
        }
    }
    return brightest;
}

TEST_F(VolumetricPassTest, LightWithoutAProperConeIsMarchedOverTheWholeSegment) {
    // cos(3.6 / 2) < 0: a cone wider than a half sphere, so no interval test and no shadow (its
    // light clip matrix is zero, every sample lies outside the map).
    Light light{Vec3{0.3f, 1.2f, 1.5f}, pointingDown(), Vec3{1.0f, 0.8f, 0.6f}, 3.6f, 0.0f, kProfileNone};
    LightSet lights;
    lights.shadowMaps = gWorld->bank.maps;
    lights.init(1, &light);
    ASSERT_LE(std::cos(light.coneAngle * 0.5f), 0.0f);
    const Medium medium{Vec3{0.8f, 0.85f, 0.9f}, 0.2f, 1.5f, 0.3f};
    Camera camera;
    camera.position = Vec3{0.0f, 1.0f, 4.0f};
    camera.fieldOfView = 1.0f;
    const CameraMatrices matrices = cameraMatrices(camera, 1.0f, 0.1f);
    // Depth 250 / 255 lies about 5 m ahead, past the light. Low and High step counts, two jitters.
    EXPECT_GT(expectScatterMatchesCpu(matrices, 250, 0, 8, lights, medium), 0.05f);
    EXPECT_GT(expectScatterMatchesCpu(matrices, 250, 140, 32, lights, medium), 0.05f);
}

TEST_F(VolumetricPassTest, SkyPixelsMarchOnlyTheFirstEightyUnits) {
    // Depth 1 puts the far point some 100 km out; only the first 80 m are marched, where the light
    // is. A march of the whole segment would spread 8 samples over kilometres and see nothing.
    Light light{Vec3{2.0f, 0.5f, -60.0f}, pointingDown(), Vec3{30.0f, 30.0f, 30.0f}, 3.5f, 0.0f, kProfileNone};
    LightSet lights;
    lights.shadowMaps = gWorld->bank.maps;
    lights.init(1, &light);
    const Medium medium{Vec3{1.0f, 1.0f, 1.0f}, 0.0f, 1.0f, 0.0f};
    Camera camera;
    camera.fieldOfView = 0.5f;
    const CameraMatrices matrices = cameraMatrices(camera, 1.0f, 0.1f);
    EXPECT_GT(expectScatterMatchesCpu(matrices, 255, 51, 8, lights, medium), 1.0f);
}

// ---- The march through a shaped, shadowed cone -------------------------------------------------

// The 4 x 4 matrix applied to (p, 1), in double.
struct D4 {
    double x, y, z, w;
};
D4 transform(const Mat4& m, D3 p) {
    auto row = [&](int r) { return m.m[r] * p.x + m.m[4 + r] * p.y + m.m[8 + r] * p.z + m.m[12 + r]; };
    return D4{row(0), row(1), row(2), row(3)};
}
D4 mix(D4 a, D4 b, double t) {
    return D4{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
D3 normalized(D3 v) { return v * (1.0 / std::sqrt(dot(v, v))); }

// Ray {o, d} against the forward half of the cone {apex c, unit axis v, cos of the half angle k}:
// false for no hit, else the interval's two ends (1e6: no far end).
bool cpuIntersectCone(D3 o, D3 d, D3 c, D3 v, double k, double hit[2]) {
    const D3 co = o - c;
    const double dv = dot(d, v), cov = dot(co, v);
    const double a = dv * dv - k * k;
    const double b = 2 * (dv * cov - dot(d, co) * k * k);
    const double q = cov * cov - dot(co, co) * k * k;
    const double disc = b * b - 4 * a * q;
    if (disc < 0) return false;
    const double t1 = (-b - std::sqrt(disc)) / (2 * a), t2 = (-b + std::sqrt(disc)) / (2 * a);
    const bool valid1 = dot(o + d * t1 - c, v) >= 0, valid2 = dot(o + d * t2 - c, v) >= 0;
    if (!valid1 && !valid2) return false;
    if (disc > 0 && valid1 && valid2) {
        if (t1 < 0 && t2 < 0) return false;
        hit[0] = t1;
        hit[1] = t2;
        return true;
    }
    const bool inside = cov >= std::sqrt(dot(co, co)) * k;
    const double t = valid1 ? t1 : t2;
    if (!inside && t < 0) return false;
    hit[0] = inside ? 0.0 : t;
    hit[1] = ((t >= 0) == inside) ? t : 1000000.0;
    return true;
}

// Parking-light shape with no front distance: 2 cos(r pi / 2) inside the unit disc of the light's
// clip space, nothing behind the lamp.
double parkingLightProfile(D4 p) {
    const double cx = p.x / p.w, cy = p.y / p.w, d2 = cx * cx + cy * cy;
    const double front = p.w >= 1e-8 ? 1.0 : (p.w <= 0.0 ? 0.0 : p.w / 1e-8);
    const double shape = d2 >= 1.0 ? 0.0 : 2.0 * std::cos(std::sqrt(d2) * kPi / 2.0);
    return (0.005 + (1.0 - 0.005) * front) * shape;
}

// What the march can give at one pixel: samples whose shadow test float rounding could decide
// either way count in `high` only.
struct ScatterBounds {
    double low[3] = {0, 0, 0};
    double high[3] = {0, 0, 0};
    int shadowed = 0;  // samples that would have been lit but for the shadow map
};

// The march of one light with a proper cone, a parking-light profile and hard shadows from `map`
// (its first moment against the window depth in the light's clip space), from the near point to
// the surface at window depth `depth`, with jitter `offset`.
ScatterBounds cpuMarch(const CameraMatrices& camera, double u, double v, double depth, double offset, int steps,
                       const LightSet& lights, const CpuImage& map, const Medium& medium) {
    ScatterBounds out;
    const Mat4 ws_from_cs = inverted(camera.viewProjection);
    auto unproject = [&](double zNdc) {
        const D4 p = transform(ws_from_cs, D3{2 * u - 1, 2 * v - 1, zNdc});
        return D3{p.x / p.w, p.y / p.w, p.z / p.w};
    };
    const D3 o = unproject(-1.0);
    const D3 end = unproject(2 * std::min(1.0 - 1e-6, depth) - 1);
    const D3 d = normalized(end - o);
    const double maxt = dot(d, end - o);

    const Light& light = lights.lights[0];
    const Mat4& lcs = lights.lcs_from_ws[0];
    const D3 axis = normalized(D3{lcs.m[2], lcs.m[6], lcs.m[10]});
    const D3 apex{light.position.x, light.position.y, light.position.z};
    const double k = std::cos(light.coneAngle * 0.5f);
    double hit[2];
    if (!cpuIntersectCone(o, d, apex, axis, k, hit)) return out;
    const double startt = std::min(std::max(0.0, std::min(hit[0], hit[1])), maxt);
    const double endt = std::min(std::min(std::max(hit[0], hit[1]), maxt), startt + 80.0);
    if (endt <= startt) return out;
    const D4 S = transform(lcs, o + d * startt), E = transform(lcs, o + d * endt);
    const double stepWeight = (endt - startt) / steps;
    const double g = medium.forwardScatteringStrength;
    const double colour[3] = {light.colour.x, light.colour.y, light.colour.z};
    const double fog[3] = {medium.colour.x, medium.colour.y, medium.colour.z};
    for (int n = 0; offset + n < steps; ++n) {
        const double x = (offset + n) / steps;
        const double s = endt + (startt - endt) * x;
        const D4 p = mix(E, S, x);
        const double profile = parkingLightProfile(p);
        if (profile == 0.0) continue;
        // Hard visibility: lit where the blurred first moment is at least the sample's depth.
        bool lit = true, certain = true;
        const double cx = p.x / p.w * 0.5 + 0.5, cy = p.y / p.w * 0.5 + 0.5, cz = p.z / p.w * 0.5 + 0.5;
        if (p.w > 0 && cx >= 0 && cx <= 1 && cy >= 0 && cy <= 1) {
            const double moment = map.bilinear(cx, cy, 0);
            lit = moment >= cz;
            certain = std::fabs(moment - cz) > 1e-4;
        }
        out.shadowed += !lit && certain;
        const D3 lightVec = apex - (o + d * s);
        const double ldist = std::sqrt(dot(lightVec, lightVec));
        const double cosTheta = dot(lightVec, d) / std::max(0.0001, ldist);
        const double phase = 0.25 * (1 - g * g) / std::pow(1 + g * g - 2 * g * cosTheta, 1.5);
        for (int c = 0; c < 3; ++c) {
            const double arriving =
                stepWeight * profile * colour[c] / (1 + ldist * ldist) * std::pow(fog[c], medium.density * ldist);
            const double scattered =
                arriving * phase * std::pow(fog[c], medium.density * s) * medium.scatteringIntensity;
            if (lit || !certain) out.high[c] += scattered;
            if (lit && certain) out.low[c] += scattered;
        }
    }
    return out;
}

TEST_F(VolumetricPassTest, MarchThroughAShadowedConeMatchesACpuMarch) {
    // A tilted parking light above the slab: its beam is cut by the slab's shadow. The camera sees
    // the ground and, behind the lamp, a wall; a random texture jitters every pixel differently.
    Light lamp{Vec3{0.4f, 5.0f, 0.3f},
               fromAxisAngle(0.25f, 0.0f, 0.0f, 1.0f) * pointingDown(),
               Vec3{1.0f, 0.8f, 0.6f},
               1.0f,
               0.0f,
               kProfileParkingLight};
    LightSet lights;
    lights.shadowMaps = gWorld->bank.maps;
    lights.init(1, &lamp);
    const Medium medium{Vec3{0.8f, 0.85f, 0.9f}, 0.25f, 2.0f, 0.6f};
    const CameraMatrices camera = sideView();
    drawScene(gWorld->scene, lights, medium, camera);  // renders the shadow map, writes lcs_from_ws
    const CpuImage map = CpuImage::fromFloats(kMapSize, kMapSize, 4, readTarget(gWorld->bank.targets[0]));

    // Window depth of the ground (y = 0) or the wall (z = -6), whichever the ray through the middle
    // of each half-size pixel meets first, held over that pixel's 2 x 2 scene texels.
    const int half = kSceneSize / 2;
    const Mat4 ws_from_cs = inverted(camera.viewProjection);
    std::vector<double> blockDepth(half * half);
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x) {
            const double u = (x + 0.5) / half, v = (y + 0.5) / half;
            const D4 a = transform(ws_from_cs, D3{2 * u - 1, 2 * v - 1, -1.0});
            const D4 b = transform(ws_from_cs, D3{2 * u - 1, 2 * v - 1, 0.0});
            const D3 o{a.x / a.w, a.y / a.w, a.z / a.w};
            const D3 d = normalized(D3{b.x / b.w, b.y / b.w, b.z / b.w} - o);
            double t = (-6.0 - o.z) / d.z;
            if (d.y < 0) t = std::min(t, -o.y / d.y);
            const D4 clip = transform(camera.viewProjection, o + d * t);
            blockDepth[y * half + x] = clip.z / clip.w * 0.5 + 0.5;
        }
    std::vector<float> depth(kSceneSize * kSceneSize);
    for (int y = 0; y < kSceneSize; ++y)
        for (int x = 0; x < kSceneSize; ++x)
            depth[y * kSceneSize + x] = static_cast<float>(blockDepth[(y / 2) * half + x / 2]);
    const TextureHandle depthTexture = gWorld->device.createTexture();
    gWorld->device.setTextureImage(depthTexture, kSceneSize, kSceneSize, kTextureR32F, depth.data(), &kDefaultSampler);

    std::vector<uint8_t> noise(256 * 256 * 4);
    uint32_t state = 77u;
    for (uint8_t& b : noise) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(state >> 24);
    }
    const TextureHandle noiseTexture = gWorld->device.createTexture();
    gWorld->device.setTextureImage(noiseTexture, 256, 256, kTextureRgba8, noise.data(), &kDefaultSampler);

    VolumetricPass& pass = gWorld->pass;
    const int steps = 16;
    const int savedSteps = pass.marchingSteps;
    const TextureHandle savedRandom = pass.randomTexture;
    pass.marchingSteps = steps;
    pass.randomTexture = noiseTexture;
    pass.scatter(0, depthTexture, camera, lights, medium);
    pass.marchingSteps = savedSteps;
    pass.randomTexture = savedRandom;
    const std::vector<float> gpu = readTarget(pass.target);

    int lit = 0, shadowed = 0;
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x) {
            // The jitter: red of the texel at 255 x the pixel position, wrapped.
            const int tx = static_cast<int>(255.0f * (static_cast<float>(x) + 0.5f)) & 255,
                      ty = static_cast<int>(255.0f * (static_cast<float>(y) + 0.5f)) & 255;
            const double jitter = noise[(static_cast<size_t>(ty) * 256 + tx) * 4] / 255.0;
            const ScatterBounds b = cpuMarch(camera, (x + 0.5) / half, (y + 0.5) / half, blockDepth[y * half + x],
                                             jitter, steps, lights, map, medium);
            shadowed += b.shadowed;
            lit += b.low[0] > 0.01;
            for (int c = 0; c < 3; ++c) {
                const double got = gpu[(static_cast<size_t>(y) * half + x) * 4 + c];
                // The target keeps a packed float: one step of it either way, and float rounding.
                const double slack = packedFloatStep(std::max(got, b.high[c]), c) + 1e-3 * b.high[c] + 1e-6;
                ASSERT_GE(got, toPackedFloat(b.low[c], c) - slack) << "pixel " << x << "," << y << " channel " << c;
                ASSERT_LE(got, toPackedFloat(b.high[c], c) + slack) << "pixel " << x << "," << y << " channel " << c;
            }
        }
    // The beam fills part of the picture and the slab's shadow takes a real share of it.
    EXPECT_GT(lit, 60);
    EXPECT_GT(shadowed, 200);
}

// ---- The whole pass on a scene -----------------------------------------------------------------

TEST_F(VolumetricPassTest, SetUpUsesHalfSizeTargetsAndTheScatteringPrograms) {
    VolumetricPass pass;
    pass.init(gWorld->device, 45, 31, 16, volumetricPrograms(gWorld->shaders->programs()), TextureHandle{7});
    EXPECT_EQ(pass.target.width, 22);
    EXPECT_EQ(pass.target.height, 15);
    EXPECT_EQ(pass.marchingSteps, 16);
    EXPECT_EQ(pass.randomTexture, TextureHandle{7});
    EXPECT_EQ(pass.scatterState.program, gWorld->shaders->program(ProgramSlot::Scatter));
    EXPECT_EQ(pass.blur.state.program, gWorld->shaders->program(ProgramSlot::DepthAwareBlur));
    EXPECT_EQ(pass.compositeState.program, gWorld->shaders->program(ProgramSlot::Copy));
    // The blur writes its result back into the scattering texture through its own intermediate.
    EXPECT_EQ(pass.blur.finalTarget.textures[0], pass.target.textures[0]);
    EXPECT_NE(pass.blur.intermediateTarget.textures[0], pass.target.textures[0]);
    EXPECT_EQ(pass.blur.intermediateTarget.width, 22);
    EXPECT_EQ(pass.blur.intermediateTarget.height, 15);
}

TEST_F(VolumetricPassTest, NothingToScatterLeavesTheSceneBitIdentical) {
    const CameraMatrices matrices = sideView();
    const OffscreenTarget& scene = gWorld->hdrScene;
    struct Case {
        const char* what;
        Vec3 colour;
        float intensity;
        bool changes;
    };
    const Case cases[] = {
        {"zero scattering intensity", Vec3{1, 1, 1}, 0.0f, false},
        {"black light", Vec3{0, 0, 0}, 1.0f, false},
        {"lit fog (control)", Vec3{1, 1, 1}, 1.0f, true},
    };
    for (const Case& c : cases) {
        Light lamp{Vec3{0, 5, 0}, pointingDown(), c.colour, 1.0f, 0.0f, kProfileCone};
        LightSet lights;
        lights.shadowMaps = gWorld->bank.maps;
        lights.init(1, &lamp);
        const Medium medium{Vec3{0.9f, 0.9f, 0.9f}, 0.05f, c.intensity, 0.2f};
        drawScene(scene, lights, medium, matrices, 0.3f, 0.6f);  // a coloured sky
        const std::vector<float> before = readTarget(scene);
        gWorld->pass.draw(0, scene.renderTarget(), scene.textures[1], matrices, lights, medium);
        const std::vector<float> after = readTarget(scene);
        ASSERT_EQ(before.size(), after.size());
        const bool identical = std::memcmp(before.data(), after.data(), before.size() * sizeof(float)) == 0;
        EXPECT_EQ(identical, !c.changes) << c.what;
        if (c.changes) {
            // The composite only adds.
            for (size_t i = 0; i < before.size(); ++i) ASSERT_GE(after[i], before[i]) << c.what << " at " << i;
        }
    }
}

TEST_F(VolumetricPassTest, SpotLightInFogShowsALitConeFadingWithDistanceAndCutByAShadow) {
    // The lamp 5 m above the plane shines down with a 1 rad cone; the slab at y 3..3.3 covers
    // x > 0.15 of the beam, so below it the +x half of the cone is in shadow. The camera looks at
    // the cone from the side.
    Light lamp{Vec3{0, 5, 0}, pointingDown(), Vec3{1, 1, 1}, 1.0f, 0.0f, kProfileCone};
    LightSet lights;
    lights.shadowMaps = gWorld->bank.maps;
    lights.init(1, &lamp);
    const Medium medium{Vec3{0.9f, 0.9f, 0.9f}, 0.05f, 1.0f, 0.2f};
    const CameraMatrices matrices = sideView();
    const OffscreenTarget& scene = gWorld->scene;

    drawScene(scene, lights, medium, matrices);
    const std::vector<float> before = readTarget(scene);
    gWorld->pass.draw(0, scene.renderTarget(), scene.textures[1], matrices, lights, medium);
    const std::vector<float> after = readTarget(scene);

    // Light the pass added at the pixel showing world point (x, y, 0).
    auto added = [&](float x, float y) {
        const Vec4 clip = matrices.viewProjection * Vec4{x, y, 0.0f, 1.0f};
        const int px = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kSceneSize);
        const int py = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * kSceneSize);
        EXPECT_TRUE(px >= 0 && px < kSceneSize && py >= 0 && py < kSceneSize) << x << "," << y;
        const size_t i = (static_cast<size_t>(py) * kSceneSize + px) * 4;
        return after[i] - before[i];
    };
    // Down the lit half of the beam, from 2 m below the lamp to the ground: the chord through the
    // cone grows linearly, the light falls with the square of the distance.
    const float below[6] = {3.0f, 2.4f, 1.8f, 1.2f, 0.6f, 0.0f};
    float axis[6];
    for (int i = 0; i < 6; ++i) axis[i] = added(-0.3f, below[i]);
    const float outside = added(-3.5f, 3.0f);  // beside the cone
    const float shadowed = added(1.4f, 0.7f);  // below the slab
    const float mirror = added(-1.4f, 0.7f);   // the same place on the lit side
    EXPECT_GT(axis[5], 0.05f);
    for (int i = 1; i < 6; ++i) EXPECT_LT(axis[i], 0.97f * axis[i - 1]) << "at y " << below[i];
    EXPECT_GT(axis[0], 2.0f * axis[5]);
    EXPECT_LT(std::fabs(outside), 0.02f * axis[0]);
    EXPECT_GT(mirror, 0.3f * axis[0]);
    EXPECT_LT(shadowed, 0.2f * mirror);
}

}  // namespace

}  // namespace velorin
