// The Demo's calls into the scenes, the post-processing, the scattering pass and the overlays.
// Where a part does not exist yet its call is a stand-in that keeps the frame's shape: the scene
// target is cleared as a scene would clear it, and the view is resolved with the plain copy
// program, which is the post-processing chain's own last draw.
#include "demo/demo.h"
#include "demo/screen_uniforms.h"
#include "render/render_device.h"

// ---- frame

void Demo::updateScene(const Shot& shot, Clock clock) {
    (void)shot;
    (void)clock;
    // Scene::update(clock) on shot.scene once the scenes exist.
}

void Demo::drawScene(const Shot& shot, Clock clock, const Camera& camera, const RenderTarget& target) {
    (void)shot;
    (void)clock;
    (void)camera;
    // Scene::draw(clock, camera, target) once the scenes exist; every scene starts by clearing.
    device->clear(target.framebuffer, 0.0f, 0.0f);
}

void Demo::postProcessView(const Camera& camera, const RenderTarget& destination, Clock clock) {
    (void)camera;
    (void)clock;
    // Stand-in for the chain (depth of field, bloom, grading, anti-aliasing): its final copy only.
    copyState_.program = shaderTable.program(kCopyProgram);
    copyState_.uniforms.clear();
    addScreenUniforms(copyState_.uniforms, destination.width, destination.height);
    copyState_.uniforms.add(makeUniformTexture("texture0", sceneTarget.textures[0]));
    device->draw(destination, rasterNoDepth, overlayQuad, copyState_);
}

void Demo::combineAnaglyph(const RenderTarget& destination, int leftTexture, int rightTexture) {
    anaglyphState_.program = shaderTable.program(6);
    anaglyphState_.uniforms.clear();
    addScreenUniforms(anaglyphState_.uniforms, destination.width, destination.height);
    anaglyphState_.uniforms.add(makeUniformTexture("texture0", leftTexture));
    anaglyphState_.uniforms.add(makeUniformTexture("texture1", rightTexture));
    device->draw(destination, rasterNoDepth, overlayQuad, anaglyphState_);
}

void Demo::drawOverlays(const RenderTarget& destination, Clock clock) {
    (void)destination;
    (void)clock;
    // The title and credit cards (overlayTextures with overlayProgram) arrive with the overlays.
}

// ---- loading

void Demo::createScenes(Scene* scenes[kSceneCount]) {
    // street, lamp row, bridge, railway, skate park: null until the scenes exist; the timeline
    // accepts null scenes and still knows which scene each shot belongs to.
    for (int i = 0; i < kSceneCount; ++i) scenes[i] = nullptr;
}

void Demo::setUpPostProcessing() {}
void Demo::setUpAnaglyphPass() {}
void Demo::setUpDepthOfField() {}
void Demo::setUpVolumetricPass(int marchingSteps) { (void)marchingSteps; }
void Demo::buildSceneContents() {}
void Demo::buildSceneGraph() {}
