// The loading sequence: every resource of the demo, in a fixed order, with a progress step after
// each unit of work: one per row of the program, mesh and texture-set tables, then four more.
#include "demo/demo.h"
#include "demo/internal_resolution.h"
#include "demo/loading_screen.h"
#include "demo/program_table.h"
#include "geometry/mesh_table.h"
#include "render/render_device.h"
#include "render/window_config.h"
#include "scene/scene_renderer.h"
#include "timeline/curves.h"

namespace velorin {

namespace {
// The scenes and timeline; the render targets and passes; the volumetric pass; the scene contents.
constexpr int32_t kStepsAfterTheTables = 4;
}  // namespace

static_assert(kShaderProgramCount + kMeshCount + kTextureSetCount + kStepsAfterTheTables == LoadingScreen::kStepCount,
              "the loading steps must add up to the loading screen's count");

void Demo::load(WindowConfig& windowConfig, const char* assetRoot) {
    config = &windowConfig;
    const InternalResolution internal = internalResolution(config->renderWidth, config->renderHeight);
    internalWidth = internal.width;
    internalHeight = internal.height;
    sceneRenderer = createSceneRenderer(*device);

    initCurves();
    textureSetLoader.setAssetRoot(assetRoot);

    for (int32_t i = 0; shaderTable.step(i); ++i) LoadingScreen::step(&shaderTable);
    for (int32_t i = 0; meshLoader.step(i); ++i) LoadingScreen::step(nullptr);
    for (int32_t i = 0; textureSetLoader.step(i); ++i) LoadingScreen::step(nullptr);

    Scene* built[kSceneCount] = {};
    createScenes(built);
    timeline.build(built);
    LoadingScreen::step(&shaderTable);

    const TextureFormat sceneFormats[2] = {kTextureR11G11B10F, kTextureDepth};
    sceneTarget.init(*device, internalWidth, internalHeight, 2, nullptr, sceneFormats);
    setUpDemoPasses(*this, PassLoadStep::PostProcessing, assetRoot);
    LoadingScreen::step(nullptr);

    setUpDemoPasses(*this, PassLoadStep::Scattering, assetRoot);
    LoadingScreen::step(nullptr);

    setUpDemoPasses(*this, PassLoadStep::SceneContents, assetRoot);
    buildSceneGraph();
    LoadingScreen::step(nullptr);
}

}  // namespace velorin
