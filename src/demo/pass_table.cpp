// The rows of the frame's passes (demo/pass_table.h), each with the set-up and run it names: what a
// pass is handed while loading and in a frame, written once, beside its row.
#include "demo/pass_table.h"

#include <iterator>

#include "demo/demo.h"
#include "demo/pass_programs.h"
#include "demo/texture_set.h"
#include "geometry/mesh_table.h"
#include "post/post_passes.h"
#include "render/render_device.h"
#include "render/validation.h"
#include "render/window_config.h"
#include "scene/scene_passes.h"
#include "scenes/scene.h"
#include "timeline/shot.h"

namespace velorin {

const char* const kOverlayFiles[kOverlayImageCount] = {
    "textures/overlay_description.png",
    "textures/overlay_title.png",
    "textures/overlay_credits.png",
};

namespace {

// The passes draw the full-screen quad, built by the mesh steps before any set-up runs.

// ---- the shot's scene

void setUpScene(Demo& demo, const PassSetUp& setUp) {
    SceneBuildInputs inputs;
    inputs.config = demo.config;
    inputs.device = demo.device;
    inputs.renderer = demo.sceneRenderer;
    const ScenePrograms programs = scenePrograms(setUp.programs);
    inputs.programs = &programs;
    inputs.textureSets = &demo.textureSetLoader.handles();
    inputs.depthTexture = demo.sceneTarget.textures[1];
    inputs.volumetricPass = &demo.passes.scattering;
    demo.scenes.build(inputs);
}

void drawScene(Demo& demo, PassView& view) {
    if (view.shot->scene) view.shot->scene->draw(view.clock, view.camera, demo.sceneTarget.renderTarget());
}

// ---- the scattering, which the scenes draw

void setUpScattering(Demo& demo, const PassSetUp& setUp) {
    demo.passes.scattering.init(*demo.device, demo.internalWidth, demo.internalHeight, demo.config->scaleByQuality(16),
                                volumetricPrograms(setUp.programs), demo.textureSetLoader.texture(0, 0));
}

// ---- the post-processing of a view: depth of field, then the chain into the view's destination

void setUpDepthOfField(Demo& demo, const PassSetUp& setUp) {
    demo.passes.depthOfField.init(*demo.device, demo.internalWidth, demo.internalHeight, largestShotDofScale(),
                                  dofPrograms(setUp.programs), fullScreenQuadGeometry());
}

void applyDepthOfField(Demo& demo, PassView& view) {
    view.image = demo.passes.depthOfField.apply(demo.sceneTarget.textures[0], demo.sceneTarget.textures[1], view.camera,
                                                demo.config->renderHeight);
}

void setUpPostChain(Demo& demo, const PassSetUp& setUp) {
    demo.passes.postChain.init(*demo.device, demo.internalWidth, demo.internalHeight, postChainPrograms(setUp.programs),
                               demo.textureSetLoader.texture(0, 0), fullScreenQuadGeometry());
}

void runPostChain(Demo& demo, PassView& view) {
    const float t = static_cast<float>(view.clock.elapsed);
    demo.passes.postChain.run(view.clock.elapsed, view.destination, view.image, gradingInputsAt(t));
}

// ---- the frame's output

// The eye textures the views resolve into, then the pass that combines them.
void setUpAnaglyph(Demo& demo, const PassSetUp& setUp) {
    RenderDevice& device = *demo.device;
    demo.leftEyeTexture = createTextureStorage(device, demo.internalWidth, demo.internalHeight, kTextureR11G11B10F);
    demo.rightEyeTexture = createTextureStorage(device, demo.internalWidth, demo.internalHeight, kTextureR11G11B10F);
    demo.leftEyeFramebuffer = device.createFramebuffer(&demo.leftEyeTexture, 1);
    demo.rightEyeFramebuffer = device.createFramebuffer(&demo.rightEyeTexture, 1);
    demo.passes.anaglyph.init(device, setUp.programs[0], fullScreenQuadGeometry());
}

void combineAnaglyph(Demo& demo, PassView& view) {
    demo.passes.anaglyph.draw(view.destination, demo.leftEyeTexture, demo.rightEyeTexture);
}

void setUpOverlays(Demo& demo, const PassSetUp& setUp) {
    OverlayPass& overlays = demo.passes.overlays;
    overlays.init(*demo.device, setUp.programs[0], fullScreenQuadGeometry());
    for (int i = 0; i < kOverlayImageCount; ++i)
        loadOverlayImage(*demo.device, overlays.textures[i], AssetPath(setUp.assetRoot, kOverlayFiles[i]).c_str());
}

void drawOverlays(Demo& demo, PassView& view) {
    demo.passes.overlays.draw(view.destination, static_cast<float>(view.clock.elapsed));
}

// A run of a layer's pass table, first to last inclusive.
template <typename Pass>
constexpr FramePassTable layerPasses(FramePassTable table, Pass first, Pass last) {
    const auto begin = static_cast<std::size_t>(first);
    return table.subspan(begin, static_cast<std::size_t>(last) + 1 - begin);
}

using P = ProgramSlot;

// In the frame's order. The set-ups keep the loading sequence's own order (post chain, anaglyph,
// depth of field, overlays; then the scattering; the scenes last, which need it), which also fixes
// the handles every target and texture gets.
// clang-format off
constexpr DemoPassRow kDemoPasses[] = {
    {.pass = DemoPass::Scene, .stage = PassStage::EachView, .loadStep = PassLoadStep::SceneContents, .loadOrder = 0,
     .mark = {}, .marks = layerPasses(kScenePasses, ScenePass::ShadowMap, ScenePass::LitScene),
     .programs = {P::LitConstant, P::LitConstantNoTangent, P::LitConstantEmissionNoTangent, P::LitTexturedParallax,
                  P::LitTexturedParallaxAo, P::LitTexturedEmission, P::LitTexturedParallaxEmission, P::ShadowMoments,
                  P::ShadowMomentsNoTangent, P::GaussianBlur},
     .setUp = setUpScene, .run = drawScene},
    {.pass = DemoPass::Scattering, .stage = PassStage::InScene, .loadStep = PassLoadStep::Scattering, .loadOrder = 0,
     .mark = {}, .marks = layerPasses(kScenePasses, ScenePass::ScatteringMarch, ScenePass::ScatteringComposite),
     .programs = {P::Scatter, P::DepthAwareBlur, P::Copy},
     .setUp = setUpScattering, .run = nullptr},
    {.pass = DemoPass::DepthOfField, .stage = PassStage::EachView, .loadStep = PassLoadStep::PostProcessing, .loadOrder = 2,
     .mark = {}, .marks = layerPasses(kPostPasses, PostPass::CircleOfConfusion, PostPass::DofComposite),
     .programs = {P::Coc, P::CocDilate, P::DofBlur1, P::DofBlur2, P::DofComposite},
     .setUp = setUpDepthOfField, .run = applyDepthOfField},
    {.pass = DemoPass::PostChain, .stage = PassStage::EachView, .loadStep = PassLoadStep::PostProcessing, .loadOrder = 0,
     .mark = {}, .marks = layerPasses(kPostPasses, PostPass::BloomPyramid, PostPass::OutputCopy),
     .programs = {P::BloomDownsample, P::BloomUpsample, P::AntiAliasing, P::Copy, P::Grading},
     .setUp = setUpPostChain, .run = runPostChain},
    {.pass = DemoPass::Anaglyph, .stage = PassStage::Stereo, .loadStep = PassLoadStep::PostProcessing, .loadOrder = 1,
     .mark = {"anaglyph", false}, .marks = {},
     .programs = {P::Anaglyph},
     .setUp = setUpAnaglyph, .run = combineAnaglyph},
    {.pass = DemoPass::Overlays, .stage = PassStage::Frame, .loadStep = PassLoadStep::PostProcessing, .loadOrder = 3,
     .mark = {"overlays", false}, .marks = {},
     .programs = {P::Overlay},
     .setUp = setUpOverlays, .run = drawOverlays},
};
// clang-format on

constexpr bool rowsFollowTheEnum() {
    for (int32_t i = 0; i < kDemoPassCount; ++i)
        if (static_cast<int32_t>(kDemoPasses[i].pass) != i) return false;
    return std::size(kDemoPasses) == static_cast<std::size_t>(kDemoPassCount);
}
static_assert(rowsFollowTheEnum(), "the pass table needs one row per DemoPass, in its order");

// The set-ups of a loading step are numbered 0, 1, ... without a gap or a tie: a set-up with no
// number of its own would run never or at an unintended time.
constexpr bool loadOrdersNumberEachStep() {
    for (const DemoPassRow& row : kDemoPasses) {
        int32_t sameStep = 0;
        int32_t sameOrder = 0;
        for (const DemoPassRow& other : kDemoPasses) {
            if (other.loadStep != row.loadStep) continue;
            ++sameStep;
            if (other.loadOrder == row.loadOrder) ++sameOrder;
        }
        if (row.loadOrder < 0 || row.loadOrder >= sameStep || sameOrder != 1) return false;
    }
    return true;
}
static_assert(loadOrdersNumberEachStep(), "the set-ups of a loading step need the places 0, 1, ..., one each");

// A row is marked one way: by the frame under its own name, or by its pass under its layer's names.
constexpr bool eachRowMarkedOnce() {
    for (const DemoPassRow& row : kDemoPasses)
        if ((row.mark.name != nullptr) == !row.marks.empty()) return false;
    return true;
}
static_assert(eachRowMarkedOnce(), "a row names its own mark or its layer's marks, not both");

}  // namespace

ProgramHandle PassPrograms::operator[](int32_t i) const {
    if constexpr (kValidation) validateHandle("PassPrograms::operator[]", "row program", i, count);
    return handles[i];
}

std::span<const DemoPassRow> demoPasses() { return kDemoPasses; }

const DemoPassRow& demoPassRow(DemoPass pass) { return kDemoPasses[static_cast<std::size_t>(pass)]; }

FramePassTable reportedPasses(const DemoPassRow& row) {
    return row.mark.name ? FramePassTable(&row.mark, 1) : row.marks;
}

PassPrograms passPrograms(const ProgramSet& programs, DemoPass pass) {
    const PassProgramSlots& slots = demoPassRow(pass).programs;
    PassPrograms out;
    for (ProgramSlot slot : slots.list()) out.handles[out.count++] = programs[slot];
    return out;
}

void setUpDemoPasses(Demo& demo, PassLoadStep step, const char* assetRoot) {
    for (int32_t order = 0; order < kDemoPassCount; ++order)
        for (const DemoPassRow& row : kDemoPasses) {
            if (row.loadOrder != order || row.loadStep != step) continue;
            if (row.stage == PassStage::Stereo && demo.config->stereoMode == 0) continue;
            row.setUp(demo, PassSetUp{passPrograms(demo.shaderTable.programs(), row.pass), assetRoot});
        }
}

void runDemoPasses(Demo& demo, PassStage stage, PassView& view) {
    for (const DemoPassRow& row : kDemoPasses) {
        if (row.stage != stage || !row.run) continue;
        if (row.mark.name) {
            const PassScope scope(&row.mark);
            row.run(demo, view);
        } else {
            row.run(demo, view);
        }
    }
}

}  // namespace velorin
