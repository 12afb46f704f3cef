#pragma once

#include <cstdint>

#include "demo/mesh_table_loader.h"
#include "demo/pass_table.h"
#include "demo/shader_table.h"
#include "demo/texture_set.h"
#include "post/overlays.h"
#include "render/offscreen_target.h"
#include "render/render_state.h"
#include "scenes/scene_set.h"
#include "timeline/camera.h"
#include "timeline/clock.h"
#include "timeline/timeline.h"

namespace velorin {

struct RenderDevice;
struct SceneRenderer;
struct WindowConfig;
struct Shot;

// Where a program that renders chosen times stands: how far the earlier shots' updates have been
// replayed. Its times must come in ascending order.
struct DemoSeek {
    int32_t replayedShots = 0;
};

// The overlay cards' picture files, relative to the asset root, by overlay image.
extern const char* const kOverlayFiles[kOverlayImageCount];

// The top-level object of the demo: owns what loading creates and renders one frame per call.
// What a frame shows depends on the clock alone (plus the shared materials that earlier shots'
// scene updates changed, see seek).
class Demo {
public:
    explicit Demo(RenderDevice& device);
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    // Creates every resource in 75 progress steps (the loading screen must be initialised), reading
    // every file under `assetRoot` (the demo passes kDemoAssetFolder). The root must outlive load.
    void load(WindowConfig& config, const char* assetRoot);
    // The clock by value: the frame fills in its own copy's scene time.
    void frame(Clock clock);

    // "Render time t", the one way capture, inspect and the tests show a chosen time. seek brings
    // the shared state (materials that scenes animate) to what playback leaves before t: the
    // updates of the shots before t's, not yet replayed, each once in playback order. It returns
    // t's clock for frame.
    Clock seek(int32_t t, DemoSeek& state);
    // seek, then the frame.
    void renderTime(int32_t t, DemoSeek& state);
    // seek, then t's shot updated at t as the frame would update it, without drawing (what the
    // frame would draw is then in the scene renderer). t's shot, or null past the last.
    const Shot* updateTime(int32_t t, DemoSeek& state);

    WindowConfig* config = nullptr;
    RenderDevice* device = nullptr;
    SceneRenderer* sceneRenderer = nullptr;
    MeshTableLoader meshLoader;
    ShaderTable shaderTable;
    TextureSetLoader textureSetLoader;
    int internalWidth = 0;
    int internalHeight = 0;
    Timeline timeline;
    OffscreenTarget sceneTarget;
    DemoPassObjects passes;        // the frame's passes (demo/pass_table.h), set up and run by their rows
    TextureHandle leftEyeTexture;  // the eye textures and framebuffers: anaglyph mode only
    TextureHandle rightEyeTexture;
    FramebufferHandle leftEyeFramebuffer;
    FramebufferHandle rightEyeFramebuffer;
    SceneSet scenes;  // built by load, kept until the process ends

private:
    // Runs once each, in playback order, the scene updates of shots [firstShot, endShot), each at
    // its last millisecond, so shared state is as playback leaves it.
    void replayShotUpdates(int32_t firstShot, int32_t endShot);

    // The scene update of a shot, the single place it is called from (the frame, seek and
    // updateTime); the rest of a frame is the pass table's rows.
    void updateScene(const Shot& shot, Clock clock);

    // Loading steps of other parts.
    void createScenes(Scene* scenes[kSceneCount]);
    void buildSceneGraph();
};

}  // namespace velorin
