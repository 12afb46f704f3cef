// Cost of the device's draw call: a draw whose records match the caches, and a draw that switches
// program and textures and sends a dozen changed uniforms. Besides the time per draw, each reports
// the GL calls the device issued per draw (counted in a separate pass, outside the timed loop).

#include <benchmark/benchmark.h>

#include "bench_gl.h"

#include "render/diagnostics/gl_call_log.h"
#include "render/diagnostics/gl_inspect.h"
#include "render/diagnostics/readback.h"
#include "render/offscreen_target.h"
#include "render/render_device.h"

namespace velorin {

namespace {

const char* const kVertexShader = R"(#version 460
layout(location = 0) in vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); }
)";

// Twelve uniforms (floats, vectors, a matrix, an int) and two samplers, all used.
const char* const kFragmentShader = R"(#version 460
uniform float u0; uniform float u1; uniform float u2; uniform float u3;
uniform vec2 u4; uniform vec3 u5; uniform vec4 u6; uniform vec4 u7;
uniform mat4 u8; uniform int u9; uniform float u10; uniform vec2 u11;
uniform sampler2D albedo;
uniform sampler2D detail;
out vec4 fragColour;
void main() {
    vec4 sum = vec4(u0 + u1 + u2 + u3 + u4.x + u5.y + u6.z + u7.w + u10 + u11.y + float(u9));
    fragColour = u8 * sum * 1e-6 + texture(albedo, vec2(0.5)) + texture(detail, vec2(0.5));
}
)";

const char* const kUniformNames[12] = {"u0", "u1", "u2", "u3", "u4", "u5", "u6", "u7", "u8", "u9", "u10", "u11"};
const int kUniformCounts[12] = {1, 1, 1, 1, 2, 3, 4, 4, 16, 1, 1, 2};

struct BenchScene {
    RenderDevice device{};
    OffscreenTarget target;
    MeshHandle mesh;
    ProgramHandle programs[2];
    TextureHandle textures[4];
    RenderState states[2];

    bool open(benchmark::State& state) {
        if (!openBenchmarkGl(state, device)) return false;
        static const VertexAttributeDesc kLayout[] = {{"position", 2, kAttributeFloat}};
        static const float kQuad[] = {-1, -1, 1, -1, 1, 1, -1, 1};
        mesh = device.createMesh();
        device.setMeshData(mesh, glenum::kQuads, kLayout, 1, 8, sizeof kQuad, kQuad, 0, nullptr);
        const TextureFormat formats[] = {kTextureRgba8};
        target.init(device, 2, 2, 1, nullptr, formats);
        for (TextureHandle& texture : textures) texture = createTextureStorage(device, 2, 2, kTextureRgba8);
        ShaderSource sources[2] = {{glenum::kVertexShader, kVertexShader}, {glenum::kFragmentShader, kFragmentShader}};
        for (int p = 0; p < 2; ++p) {
            programs[p] = device.createProgram();
            device.buildProgram(programs[p], sources);
            RenderState& s = states[p];
            s.program = programs[p];
            for (int u = 0; u < 12; ++u) {
                Uniform uniform = makeUniform1f(kUniformNames[u], 0.0f);
                uniform.componentCount = kUniformCounts[u];
                if (u == 9) uniform = makeUniformInt(kUniformNames[u], 0);
                s.uniforms.add(uniform);
            }
            s.uniforms.add(makeUniformTexture("albedo", textures[2 * p]));
            s.uniforms.add(makeUniformTexture("detail", textures[2 * p + 1]));
        }
        return true;
    }

    void close() {
        finishGpuWork();
        stopGlCallLog();
        device.releaseTables();
    }

    // Gives every uniform of the state a value it has not had before.
    static void changeValues(RenderState& s, int draw) {
        for (int u = 0; u < 12; ++u) {
            Uniform& uniform = s.uniforms.items[u];
            if (uniform.valueType == kUniformInt)
                uniform.values.i[0] = draw;
            else
                uniform.values.f[0] = static_cast<float>(draw);
        }
    }
};

// GL calls per draw of `drawOnce`, averaged over a short counted run.
template <typename Draw>
double countCallsPerDraw(Draw drawOnce) {
    const int draws = 64;
    startGlCallLog();
    for (int i = 0; i < draws; ++i) drawOnce(i);
    double perDraw = static_cast<double>(glCallTotal()) / draws;
    stopGlCallLog();
    return perDraw;
}

void BM_RedundantDraw(benchmark::State& state) {
    BenchScene scene;
    if (!scene.open(state)) return;
    const RenderTarget target = scene.target.renderTarget();
    const GeometryRef quad{scene.mesh, 4};
    auto drawOnce = [&](int) { scene.device.draw(target, rasterNoDepth, quad, scene.states[0]); };
    drawOnce(0);
    const double callsPerDraw = countCallsPerDraw(drawOnce);
    for (auto _ : state) drawOnce(0);
    state.counters["gl_calls_per_draw"] = callsPerDraw;
    state.SetItemsProcessed(state.iterations());
    scene.close();
}
BENCHMARK(BM_RedundantDraw);

void BM_DrawChangingProgramTexturesAndUniforms(benchmark::State& state) {
    BenchScene scene;
    if (!scene.open(state)) return;
    const RenderTarget target = scene.target.renderTarget();
    const GeometryRef quad{scene.mesh, 4};
    // Alternating the two states switches program and both textures; fresh values make all
    // twelve uniforms go out again.
    auto drawOnce = [&](int draw) {
        RenderState& s = scene.states[draw & 1];
        BenchScene::changeValues(s, draw);
        scene.device.draw(target, rasterNoDepth, quad, s);
    };
    drawOnce(0);
    drawOnce(1);
    const double callsPerDraw = countCallsPerDraw([&](int i) { drawOnce(i + 2); });
    int draw = 1000;
    for (auto _ : state) drawOnce(draw++);
    state.counters["gl_calls_per_draw"] = callsPerDraw;
    state.SetItemsProcessed(state.iterations());
    scene.close();
}
BENCHMARK(BM_DrawChangingProgramTexturesAndUniforms);

}  // namespace

}  // namespace velorin
