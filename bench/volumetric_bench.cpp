// GPU cost of the scattering pass at the internal size of a 640 x 360 window (1024 x 576, the pass
// at 512 x 288): a street of five lamps over a ground plane, seen from eye height, their shadow
// maps rendered once. The argument is the step count (8, 16, 32 for Low, Medium, High). Every
// iteration waits for the GPU, so the time is the pass's, not just its submission. On a software
// rasteriser the CPU column (process time, all rasteriser threads) is the cost that does not
// depend on how busy the machine is.

#include <benchmark/benchmark.h>

#include "bench_gl.h"

#include "demo/pass_programs.h"
#include "demo/shader_table.h"
#include "geometry/mesh_builder.h"
#include "geometry/mesh_table.h"
#include "math/mat4.h"
#include "math/quat.h"
#include "render/diagnostics/gl_inspect.h"
#include "render/diagnostics/readback.h"
#include "render/formats.h"
#include "render/render_device.h"
#include "scene/lights.h"
#include "scene/materials.h"
#include "scene/scene_renderer.h"
#include "scene/shadow_maps.h"
#include "scene/volumetric_pass.h"
#include "timeline/camera.h"
#include "timeline/frame_facts.h"

namespace velorin {

namespace {

// This is 1.6 times the 640 x 360 window each way, which keeps its 16:9 shape. The scene target,
// the camera's aspect ratio and the pass all take their size from this pair, so they change
// together.
constexpr int kInternalWidth = 1024;
constexpr int kInternalHeight = 576;
constexpr int kLampCount = 5;

// Holds everything the timed loops need, built once by open() and then shared by all three
// benchmarks. The steps in open() depend on each other: programs come before the material that
// names them, the ground joins the renderer before the shadow maps and the scene are drawn, and
// the scene is drawn before the pass reads its depth.
struct FogStreet {
    RenderDevice device{};
    ShaderTable* shaders = nullptr;
    SceneRenderer* renderer = nullptr;
    Material ground;
    Light lamps[kLampCount];
    LightSet lights;
    ShadowMaps bank;
    OffscreenTarget scene;
    VolumetricPass pass;
    CameraMatrices camera;
    Medium medium{Vec3{0.85f, 0.88f, 0.92f}, 0.04f, 0.5f, 0.3f};

    bool open(benchmark::State& state, int steps) {
        if (!openBenchmarkGl(state, device)) return false;
        shaders = new ShaderTable(device);
        // The loop's condition does the work: step() is called with rising slots until it returns
        // false. This has to finish before the program() lookups below.
        for (int slot = 0; shaders->step(slot); ++slot) {}
        buildMesh(device, MeshRow::FullScreenQuad);

        MeshBuilder builder(64);
        // Minus a quarter turn about x takes +z to +y, so the grid drawn in the xy plane ends up
        // lying flat and facing up.
        builder.makeGrid(1, 1)
            .translate(-0.5f, -0.5f, 0.0f)
            .scale(60.0f, 60.0f, 1.0f)
            .rotate(-1.5707963f, Vec3{1, 0, 0});
        // Normals, tangents and bounds come after the transforms so that they describe the ground
        // as placed.
        builder.computeNormals().computeTangents();
        const Box bounds = builder.computeBounds();
        MeshRecord plane{};
        plane.mesh = device.createMesh();
        plane.indexCount = uploadMesh(device, plane.mesh, builder, glenum::kQuads, kMaskSurface, SurfaceLayout);
        plane.boundsMin = bounds.min;
        plane.boundsMax = bounds.max;

        ground.reset();
        ground.setConstant(kDiffuseColor, 0.3f).setConstant(kSpecularColor, 0.04f).setConstant(kRoughness, 0.7f);
        ground.colourProgram = shaders->program(ProgramSlot::LitConstant);
        ground.depthProgram = shaders->program(ProgramSlot::ShadowMoments);
        renderer = createSceneRenderer(device);
        renderer->add(plane, ground, identity());

        // Lamps 6 m up on alternating sides of the road, 8 m apart, shining down.
        const Quat down = fromAxisAngle(-1.5707963f, 1.0f, 0.0f, 0.0f);
        // Lamp 0 stands at x = -3, z = -4, lamp 1 at x = 3, z = -12, and lamp 4 at x = -3, z =
        // -36.
        for (int i = 0; i < kLampCount; ++i) {
            const float side = (i & 1) ? 3.0f : -3.0f;
            lamps[i] = Light{Vec3{side, 6.0f, -4.0f - 8.0f * static_cast<float>(i)},
                             down,
                             Vec3{2, 1.8f, 1.5f},
                             1.8f,
                             0.0f,
                             kProfileStreetLight};
        }
        // The bank is initialised before its maps go to the light set, and the lights are set up
        // before the bank renders with them. Nothing moves afterwards, so one rendering serves
        // every iteration.
        bank.init(device, shaders->program(ProgramSlot::GaussianBlur), kLampCount, kFrameFacts.shadowMapSize);
        lights.shadowMaps = bank.maps;
        lights.init(kLampCount, lamps);
        // One entry per lamp. If kLampCount grows, the entries not listed here become zero without
        // a compile error.
        const float nearDistances[kLampCount] = {0.15f, 0.15f, 0.15f, 0.15f, 0.15f};
        bank.render(*renderer, 0, lights, nearDistances);

        // The order fixes the texture indices: colour is textures[0] and depth is textures[1],
        // which the benchmarks pass on by that number.
        const TextureFormat formats[2] = {kTextureR11G11B10F, kTextureDepth};
        scene.init(device, kInternalWidth, kInternalHeight, 2, nullptr, formats);
        Camera eye;
        eye.position = Vec3{0.0f, 1.7f, 4.0f};
        eye.fieldOfView = 0.9f;
        // The cast matters: integer division would give an aspect of 1 instead of about 1.78.
        camera = cameraMatrices(eye, static_cast<float>(kInternalWidth) / kInternalHeight, 0.1f);
        device.clear(scene.framebuffer, 0.0f, 0.0f);
        renderer->draw(0, scene.renderTarget(), rasterDepthLess, camera, lights, &medium, false);

        const TextureHandle random = createTextureStorage(device, 256, 256, kTextureRgba8);
        pass.init(device, kInternalWidth, kInternalHeight, steps, volumetricPrograms(shaders->programs()), random);
        // Drains the set-up work so that the first timed iteration does not wait for it.
        finishGpuWork();
        return true;
    }
};

// The library may enter a benchmark function several times while it settles the iteration count,
// so the scene is opened on the first call only. A failed opening is remembered and not tried
// again.
FogStreet* street(benchmark::State& state) {
    static FogStreet* shared = nullptr;
    static bool failed = false;
    if (!shared && !failed) {
        shared = new FogStreet;
        failed = !shared->open(state, 8);
    }
    if (failed) return nullptr;
    // Replaces the 8 given to open(), so step counts change without rebuilding the pass. Every
    // benchmark that calls street() must therefore register an argument.
    shared->pass.marchingSteps = static_cast<int32_t>(state.range(0));
    return shared;
}

void BM_VolumetricScatter(benchmark::State& state) {
    FogStreet* s = street(state);
    if (!s) return;
    for (auto _ : state) {
        s->pass.scatter(0, s->scene.textures[1], s->camera, s->lights, s->medium);
        finishGpuWork();
    }
}
// With UseRealTime, wall-clock time rather than CPU time decides how many iterations run.
BENCHMARK(BM_VolumetricScatter)
    ->Arg(8)
    ->Arg(16)
    ->Arg(32)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The argument is registered because street() reads it; neither call timed here is given a step
// count.
void BM_VolumetricBlurAndComposite(benchmark::State& state) {
    FogStreet* s = street(state);
    if (!s) return;
    for (auto _ : state) {
        s->pass.blurScattering(s->scene.textures[1]);
        s->pass.composite(s->scene.renderTarget());
        finishGpuWork();
    }
}
BENCHMARK(BM_VolumetricBlurAndComposite)->Arg(8)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// Times the pass through its single draw() call with one wait at the end. The two benchmarks above
// each include a wait of their own, so their times need not add up to this one.
void BM_VolumetricPass(benchmark::State& state) {
    FogStreet* s = street(state);
    if (!s) return;
    for (auto _ : state) {
        s->pass.draw(0, s->scene.renderTarget(), s->scene.textures[1], s->camera, s->lights, s->medium);
        finishGpuWork();
    }
}
BENCHMARK(BM_VolumetricPass)->Arg(8)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace velorin
