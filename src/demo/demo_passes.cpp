// The Demo's calls into the scenes, the post-processing, the scattering pass and the overlays.
// Where a part does not exist yet its call is a stand-in that keeps the frame's shape: the scene
// target is cleared as a scene would clear it.
#include "demo/demo.h"
#include "geometry/mesh_table.h"
#include "render/window_config.h"
#include "post/overlays.h"
#include "render/render_device.h"

// ---- frame

void Demo::postProcessView(const Camera& camera, const RenderTarget& destination, Clock clock) {
    const float t = static_cast<float>(clock.elapsed);
    const int32_t composite = applyDepthOfField(cocPass, cocDilatePass, dofBlurPasses, dofCompositePass,
                                                sceneTarget.textures[0], sceneTarget.textures[1], camera,
                                                config->renderHeight);
    postChain.run(clock.elapsed, destination, composite, gradingInputsAt(t));
}

void Demo::combineAnaglyph(const RenderTarget& destination, int leftTexture, int rightTexture) {
    anaglyphPass.draw(destination, leftTexture, rightTexture);
}

void Demo::drawOverlays(const RenderTarget& destination, Clock clock) {
    drawOverlay(*device, destination, overlayQuad, overlayProgram, overlayTextures, overlayState,
                overlayParametersAt(static_cast<float>(clock.elapsed)));
}

// ---- loading

namespace {

// Passes read the full-screen quad of mesh row 0, built by the mesh steps before these run.
GeometryRef fullScreenQuadRef() {
    const MeshRecord& quad = meshRecord(0);
    return GeometryRef{quad.mesh, quad.indexCount};
}

}  // namespace

void Demo::setUpPostProcessing() {
    postChain.init(*device, internalWidth, internalHeight, shaderTable.programs(), textureSetLoader.texture(0, 0),
                   fullScreenQuadRef());
}

void Demo::setUpAnaglyphPass() { anaglyphPass.init(*device, shaderTable.programs(), fullScreenQuadRef()); }

void Demo::setUpDepthOfField() {
    const GeometryRef quad = fullScreenQuadRef();
    const int halfWidth = internalWidth / 2;
    const int halfHeight = internalHeight / 2;
    cocPass.init(*device, internalWidth, internalHeight, shaderTable.programs(), quad);
    cocDilatePass.init(*device, internalWidth, internalHeight, shaderTable.programs(), quad);
    for (DofBlurPass& blur : dofBlurPasses) blur.init(*device, halfWidth, halfHeight, shaderTable.programs(), quad);
    dofCompositePass.init(*device, internalWidth, internalHeight, shaderTable.programs(), quad);
}
void Demo::setUpVolumetricPass(int marchingSteps) {
    volumetricPass.init(*device, internalWidth, internalHeight, marchingSteps, shaderTable.programs(),
                        textureSetLoader.texture(0, 0));
}
