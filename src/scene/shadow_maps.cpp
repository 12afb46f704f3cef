#include "scene/shadow_maps.h"
#include "scene/scene_passes.h"

#include <cstddef>

#include "geometry/mesh_table.h"
#include "render/formats.h"
#include "render/render_device.h"
#include "scene/lights.h"
#include "scene/scene_renderer.h"
#include "timeline/camera.h"

namespace velorin {

void ShadowMaps::init(RenderDevice& renderDevice, ProgramHandle blurProgram, int32_t mapCount, int32_t mapSize) {
    device = &renderDevice;
    count = mapCount < kShadowMapCapacity ? mapCount : kShadowMapCapacity;
    size = mapSize;
    intermediateTexture = createTextureArrayStorage(renderDevice, size, size, 1, kTextureRg32F);
    depthTexture = createTextureStorage(renderDevice, size, size, kTextureDepth);
    maps.texture =
        count > 0 ? createTextureArrayStorage(renderDevice, size, size, count, kTextureRg32F) : TextureHandle{};
    maps.layers = count;

    const GeometryRef quad = fullScreenQuadGeometry();
    const TextureFormat formats[2] = {kTextureRg32F, kTextureDepth};
    for (int32_t i = 0; i < count; ++i) {
        const TextureHandle attachments[2] = {maps.texture, depthTexture};
        const int layers[2] = {i, 0};
        targets[i].init(renderDevice, size, size, 2, attachments, formats, layers);
        blurs[i].init(renderDevice, blurProgram, maps.texture, intermediateTexture, size, size, kTextureRg32F, quad, i);
    }
}

namespace {

// 64-bit FNV-1a over the bytes of what a map is drawn from.
struct Signature {
    uint64_t value = 14695981039346656037ull;
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
    template <typename T>
    void add(const T& v) {
        add(&v, sizeof(v));
    }
};

// What one caster draws into a map: geometry, bounds (culling), placement and depth state. "time"
// is left out: the depth-moment shaders do not read it.
uint64_t casterSignature(const DrawItem& item) {
    Signature s;
    const RenderState& state = item.depthState;
    s.add(item.mesh.mesh.index);
    s.add(item.mesh.indexCount);
    s.add(item.mesh.boundsMin);
    s.add(item.mesh.boundsMax);
    s.add(item.ws_from_os);
    s.add(state.program.index);
    s.add(state.blend);
    s.add(state.instanceCount);
    s.add(state.polygonMode);
    s.add(state.uniforms.count);
    for (int32_t u = 0; u < state.uniforms.count; ++u) {
        const Uniform& uniform = state.uniforms.items[u];
        s.add(uniform.name);  // names are kept by pointer (render_device.h)
        s.add(uniform.componentCount);
        s.add(uniform.valueType);
        // Only the uniform's own components: the rest of the record is whatever it held before.
        const int32_t components = uniform.componentCount < 16 ? uniform.componentCount : 16;
        s.add(&uniform.values, sizeof(float) * static_cast<std::size_t>(components > 0 ? components : 0));
    }
    return s.value;
}

// Each item's caster signature, for the frame's maps (0: not drawn into any map).
uint64_t gCasterSignatures[SceneRenderer::kItemCapacity];

// The casters of one map, in draw order: only those the depth pass would not cull against the
// light's view, so a caster moving outside it leaves the map as it is.
void addVisibleCasters(Signature& signature, const SceneRenderer& renderer, const Mat4& lightViewProjection) {
    for (int32_t i = 0; i < renderer.count; ++i) {
        if (gCasterSignatures[i] == 0) continue;
        const DrawItem& item = renderer.items[i];
        if (!isBoxVisible(item.mesh.boundsMin, item.mesh.boundsMax, lightViewProjection * item.ws_from_os)) continue;
        signature.add(i);
        signature.add(gCasterSignatures[i]);
    }
}

// A signature of a map that was only cleared, apart from any of a drawn one but for a 2^-64 chance.
constexpr uint64_t kClearedOnly = 1;

}  // namespace

void ShadowMaps::invalidate() {
    for (uint64_t& signature : signatures) signature = 0;
}

void ShadowMaps::render(SceneRenderer& renderer, int32_t timeMs, LightSet& lights, const float* nearDistances) {
    const int32_t lightCount = lights.count < count ? lights.count : count;
    for (int32_t i = 0; i < renderer.count; ++i) {
        const DrawItem& item = renderer.items[i];
        gCasterSignatures[i] = item.depthState.program.valid() ? casterSignature(item) | 1u : 0u;
    }
    // Every map first, then the blurs: a blur reads its map, so the rasteriser must finish the map
    // before the blur can even be queued. Drawn back to back, the next map's commands are prepared
    // while the rasteriser still draws the one before.
    bool drawn[kShadowMapCapacity] = {};
    for (int32_t i = 0; i < lightCount; ++i) {
        const PassScope mapScope(scenePass(ScenePass::ShadowMap), i);
        drawn[i] = renderMoments(renderer, timeMs, lights, i, nearDistances[i]);
    }
    for (int32_t i = 0; i < lightCount; ++i) {
        const PassScope blurScope(scenePass(ScenePass::ShadowBlur), i);
        if (drawn[i]) blurs[i].run();
    }
}

bool ShadowMaps::renderMoments(SceneRenderer& renderer, int32_t timeMs, LightSet& lights, int32_t i,
                               float nearDistance) {
    // Both faces: thin geometry and open meshes must still block light.
    const RasterState shadowRaster{0, glenum::kLess, true, false};
    const Light& light = lights.lights[i];
    if (isZero(light.colour) || !(light.coneAngle > 0.0f && light.coneAngle < kLightConeLimit)) {
        // Cleared, so the map of a light without shadows reads as fully lit.
        if (signatures[i] == kClearedOnly) return false;
        device->clear(targets[i].framebuffer, 1.0f, 1.0f);
        signatures[i] = kClearedOnly;
        return false;
    }

    Camera camera;
    camera.position = light.position;
    camera.rotation = light.rotation;
    camera.fieldOfView = light.coneAngle;
    const CameraMatrices matrices = cameraMatrices(camera, 1.0f, nearDistance);
    lights.lcs_from_ws[i] = matrices.viewProjection;

    Signature signature;
    signature.add(matrices);
    signature.add(size);
    addVisibleCasters(signature, renderer, matrices.viewProjection);
    if (signature.value == kClearedOnly || signature.value == 0) signature.value += 2;
    if (signatures[i] == signature.value) return false;
    signatures[i] = signature.value;
    device->clear(targets[i].framebuffer, 1.0f, 1.0f);
    renderer.draw(timeMs, targets[i].renderTarget(), shadowRaster, matrices, lights, nullptr, true);
    return true;
}

}  // namespace velorin
