/*
 * Draws and presents a loading bar between units of work, using one file-wide record that init
 * fills and later calls read. Call init first: it sets up the render state, the quad and the
 * target, and zeroes the counter. Each step then pumps messages, adopts the bar program once a
 * table offers one, counts, draws and presents, until finish turns the counter negative.
 */
#include "demo/loading_screen.h"
#include "demo/loading_state.h"

#include "demo/shader_table.h"
#include "geometry/mesh_builder.h"
#include "geometry/mesh_table.h"
#include "geometry/vertex_layout.h"
#include "platform/runtime.h"
#include "render/fullscreen_pass.h"
#include "render/render_device.h"

namespace velorin {

namespace {

struct LoadingGlobals {
    RenderDevice* device = nullptr;
    LoadingScreen::PumpFunction pump = nullptr;
    LoadingScreen::PresentFunction present = nullptr;
    GeometryRef quad;
    RenderTarget target;
    int width = 0;
    int height = 0;
    int counter = 0;
    LoadingScreen::StepObserver observer = nullptr;
};

LoadingGlobals gLoading;

// 1/75 rounded to float once: step n fills the bar to n times this.
constexpr float kProgressPerStep = 1.0f / static_cast<float>(LoadingScreen::kStepCount);

void buildQuad(RenderDevice& device) {
    MeshBuilder builder(4);
    fullScreenQuad(builder);
    const MeshHandle mesh = device.createMesh();
    gLoading.quad.mesh = mesh;
    gLoading.quad.count =
        uploadMesh(device, mesh, builder, glenum::kQuads, kMaskPositionTexCoord, PositionTexCoordLayout);
}

}  // namespace

namespace LoadingScreen {

void init(RenderDevice& device, PumpFunction pump, PresentFunction present, int width, int height) {
    // Does nothing when the static initialisers have already built the state.
    constructLoadingScreenState();
    gLoading.device = &device;
    gLoading.pump = pump;
    gLoading.present = present;
    buildQuad(device);
    *gLoadingState = RenderState();
    gLoading.target = RenderTarget{FramebufferHandle{}, 0, 0, width, height};
    gLoading.width = width;
    gLoading.height = height;
    gLoading.counter = 0;
}

void step(const ShaderTable* table) {
    // Pumping comes before the early returns, so the window still answers, and can still quit,
    // after finish.
    if (gLoading.pump && !gLoading.pump()) exitProcess(0);
    if (!gLoadingState) return;
    if (table && !gLoadingState->program.valid()) gLoadingState->program = table->program(ProgramSlot::LoadingBar);
    if (gLoading.counter < 0) return;
    // Counting starts at 1, so step 15 draws about 0.2 and step 75 a full bar. Steps taken before
    // a program is available still count and present, so the bar can first appear part-way.
    const int n = ++gLoading.counter;
    if (gLoadingState->program.valid() && gLoading.device) {
        UniformList& uniforms = beginFullscreenDraw(*gLoadingState, gLoading.width, gLoading.height);
        uniforms.add(makeUniform1f("progress", static_cast<float>(n) * kProgressPerStep));
        drawFullscreen(*gLoading.device, gLoading.target, gLoading.quad, *gLoadingState);
    }
    if (gLoading.present) gLoading.present();
    if (gLoading.observer) gLoading.observer(n);
}

void finish() { gLoading.counter = -1; }

int stepCounter() { return gLoading.counter; }

void setStepObserver(StepObserver observer) { gLoading.observer = observer; }

}  // namespace LoadingScreen

}  // namespace velorin
