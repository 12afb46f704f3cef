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
    beginLoad(windowConfig, assetRoot);
    while (loadStep()) {
    }
}

void Demo::beginLoad(WindowConfig& windowConfig, const char* assetRoot) {
    config = &windowConfig;
    loadAssetRoot = assetRoot;
    const InternalResolution internal = internalResolution(config->renderWidth, config->renderHeight);
    internalWidth = internal.width;
    internalHeight = internal.height;
    sceneRenderer = createSceneRenderer(*device);

    initCurves();
    textureSetLoader.setAssetRoot(assetRoot);
    loadCursor = LoadCursor{LoadPhase::Shaders, 0};
}

bool Demo::loadStep() {
    LoadCursor& at = loadCursor;
    // A table's step returns false past its last row: the next phase's first step follows at once.
    if (at.phase == LoadPhase::Shaders) {
        if (shaderTable.step(at.row)) {
            ++at.row;
            LoadingScreen::step(&shaderTable);
            return true;
        }
        at = LoadCursor{LoadPhase::Meshes, 0};
    }
    if (at.phase == LoadPhase::Meshes) {
        if (meshLoader.step(at.row)) {
            ++at.row;
            LoadingScreen::step(nullptr);
            return true;
        }
        at = LoadCursor{LoadPhase::TextureSets, 0};
    }
    if (at.phase == LoadPhase::TextureSets) {
        if (textureSetLoader.step(at.row)) {
            ++at.row;
            LoadingScreen::step(nullptr);
            return true;
        }
        at = LoadCursor{LoadPhase::Scenes, 0};
    }
    switch (at.phase) {
        case LoadPhase::Scenes: {
            Scene* built[kSceneCount] = {};
            createScenes(built);
            timeline.build(built);
            at.phase = LoadPhase::Passes;
            LoadingScreen::step(&shaderTable);
            return true;
        }
        case LoadPhase::Passes: {
            const TextureFormat sceneFormats[2] = {kTextureR11G11B10F, kTextureDepth};
            sceneTarget.init(*device, internalWidth, internalHeight, 2, nullptr, sceneFormats);
            setUpPostProcessing();
            if (config->stereoMode != 0) {
                leftEyeTexture = createTextureStorage(*device, internalWidth, internalHeight, kTextureR11G11B10F);
                rightEyeTexture = createTextureStorage(*device, internalWidth, internalHeight, kTextureR11G11B10F);
                leftEyeFramebuffer = device->createFramebuffer(&leftEyeTexture, 1);
                rightEyeFramebuffer = device->createFramebuffer(&rightEyeTexture, 1);
                setUpAnaglyphPass();
            }
            setUpDepthOfField();
            setUpOverlays(loadAssetRoot);
            at.phase = LoadPhase::Volumetrics;
            LoadingScreen::step(nullptr);
            return true;
        }
        case LoadPhase::Volumetrics:
            setUpVolumetricPass(config->scaleByQuality(16));
            at.phase = LoadPhase::Contents;
            LoadingScreen::step(nullptr);
            return true;
        case LoadPhase::Contents:
            buildSceneContents();
            buildSceneGraph();
            at.phase = LoadPhase::Done;
            LoadingScreen::step(nullptr);
            return true;
        default:
            return false;
    }
}

}  // namespace velorin
