// The Demo's calls into the post-processing, the anaglyph pass and the overlays: their set-up while
// loading and their place in a frame.
#include "demo/demo.h"
#include "demo/pass_programs.h"
#include "demo/texture_set.h"
#include "geometry/mesh_table.h"
#include "render/render_device.h"
#include "render/window_config.h"
#include "timeline/shot.h"

namespace velorin {

// ---- frame

void Demo::postProcessView(const Camera& camera, const RenderTarget& destination, Clock clock) {
    // Grading is sampled at the demo's elapsed time, not the shot's scene time.
    const float t = static_cast<float>(clock.elapsed);
    const TextureHandle composite =
        depthOfField.apply(sceneTarget.textures[0], sceneTarget.textures[1], camera, config->renderHeight);
    // Depth of field has already combined the scene's colour and depth into composite; the chain
    // reads that and writes the destination.
    postChain.run(clock.elapsed, destination, composite, gradingInputsAt(t));
}

// Both eye textures must hold this frame's views before the call, as the two are combined in a
// single draw.
void Demo::combineAnaglyph(const RenderTarget& destination, TextureHandle leftTexture, TextureHandle rightTexture) {
    anaglyphPass.draw(destination, leftTexture, rightTexture);
}

// The cards follow the demo's elapsed time, so a shot's own scene time does not move them.
void Demo::drawOverlays(const RenderTarget& destination, Clock clock) {
    overlays.draw(destination, static_cast<float>(clock.elapsed));
}

// ---- loading

const char* const kOverlayFiles[kOverlayImageCount] = {
    "textures/overlay_description.png",
    "textures/overlay_title.png",
    "textures/overlay_credits.png",
};

// The passes read the full-screen quad, built by the mesh steps before these run.

void Demo::setUpPostProcessing() {
    // Needs the shader and texture-set steps as well as the quad: the programs and texture (0, 0)
    // come from their tables, which load fills first.
    postChain.init(*device, internalWidth, internalHeight, postChainPrograms(shaderTable.programs()),
                   textureSetLoader.texture(0, 0), fullScreenQuadGeometry());
}

void Demo::setUpAnaglyphPass() {
    anaglyphPass.init(*device, shaderTable.program(ProgramSlot::Anaglyph), fullScreenQuadGeometry());
}

// The scale from largestShotDofScale is fixed here for the whole demo, while the camera is passed
// anew with each apply.
void Demo::setUpDepthOfField() {
    depthOfField.init(*device, internalWidth, internalHeight, largestShotDofScale(),
                      dofPrograms(shaderTable.programs()), fullScreenQuadGeometry());
}

void Demo::setUpOverlays(const char* assetRoot) {
    overlays.init(*device, shaderTable.program(ProgramSlot::Overlay), fullScreenQuadGeometry());
    // Each AssetPath is a temporary that lasts until its statement ends, so the path pointer is
    // valid only during the loadOverlayImage call.
    for (int i = 0; i < kOverlayImageCount; ++i)
        loadOverlayImage(*device, overlays.textures[i], AssetPath(assetRoot, kOverlayFiles[i]).c_str());
}

// Takes the same texture (0, 0) as the post chain, so it too has to wait for the texture-set
// steps.
void Demo::setUpVolumetricPass(int marchingSteps) {
    volumetricPass.init(*device, internalWidth, internalHeight, marchingSteps,
                        volumetricPrograms(shaderTable.programs()), textureSetLoader.texture(0, 0));
}

}  // namespace velorin
