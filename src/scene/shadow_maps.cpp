#include "scene/shadow_maps.h"
#include "render/frame_pass.h"

#include "geometry/mesh_table.h"
#include "render/formats.h"
#include "render/program_table.h"
#include "render/render_device.h"
#include "scene/lights.h"
#include "scene/scene_renderer.h"
#include "timeline/camera.h"

void ShadowMaps::init(RenderDevice& renderDevice, const ProgramSet& programs, int32_t mapCount, int32_t mapSize) {
    device = &renderDevice;
    count = mapCount < kShadowMapCapacity ? mapCount : kShadowMapCapacity;
    size = mapSize;
    intermediateTexture = createTextureStorage(renderDevice, size, size, kTextureRg32F);

    const GeometryRef quad = fullScreenQuadGeometry();
    const ProgramHandle blurProgram = programs[ProgramSlot::GaussianBlur];
    const TextureFormat formats[2] = {kTextureRg32F, kTextureDepth};
    for (int32_t i = 0; i < kShadowMapCapacity; ++i) {
        if (i >= count) {
            handles[i] = TextureHandle{};
            continue;
        }
        targets[i].init(renderDevice, size, size, 2, nullptr, formats);
        handles[i] = targets[i].textures[0];
        blurs[i].init(renderDevice, blurProgram, handles[i], intermediateTexture, size, size, kTextureRg32F, quad);
    }
}

void ShadowMaps::render(SceneRenderer& renderer, int32_t timeMs, LightSet& lights, const float* nearDistances) {
    // Both faces: thin geometry and open meshes must still block light.
    const RasterState shadowRaster{0, glenum::kLess, true, false};
    const int32_t lightCount = lights.count < count ? lights.count : count;
    for (int32_t i = 0; i < lightCount; ++i) {
        const PassScope mapScope(FramePass::ShadowMap, i);
        // Cleared even when skipped, so the map of a light without shadows reads as fully lit.
        device->clear(targets[i].framebuffer, 1.0f, 1.0f);

        const Light& light = lights.lights[i];
        if (isZero(light.colour)) continue;
        if (!(light.coneAngle > 0.0f && light.coneAngle < kLightConeLimit)) continue;

        Camera camera;
        camera.position = light.position;
        camera.rotation = light.rotation;
        camera.fieldOfView = light.coneAngle;
        const CameraMatrices matrices = cameraMatrices(camera, 1.0f, nearDistances[i]);
        lights.lcs_from_ws[i] = matrices.viewProjection;

        renderer.draw(timeMs, targets[i].renderTarget(), shadowRaster, matrices, lights, nullptr, true);
        const PassScope blurScope(FramePass::ShadowBlur, i);
        blurs[i].run();
    }
}
