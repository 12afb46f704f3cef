#pragma once

// The scenes the shots play. Each is built once while loading and then, while one of its shots
// plays, updated once per frame (medium, lights, draw list, shadow maps) and drawn once per view.
//
// Usage (Demo::frame, main thread):
//
//   scene->update(clock);                          // clock.sceneTime = shot-local ms
//   scene->draw(clock, camera, sceneTarget.renderTarget());   // twice in anaglyph mode
//
// The draw list is shared: each update clears it and refills it for its own scene. Materials and
// meshes are shared through the name registries, so an update that changes a shared material
// changes it for every later frame, whichever scene draws it.

#include <cstdint>
#include <span>

#include "geometry/mesh_table.h"
#include "math/transform.h"
#include "render/render_state.h"
#include "scene/lights.h"
#include "scene/shadow_maps.h"
#include "timeline/camera.h"
#include "timeline/clock.h"

namespace velorin {

struct WindowConfig;
struct RenderDevice;
struct SceneRenderer;
struct VolumetricPass;
struct ParamCurve;
struct ScenePrograms;
struct TextureSetHandles;

// What every scene build receives from the loading sequence.
struct SceneBuildInputs {
    WindowConfig* config = nullptr;
    RenderDevice* device = nullptr;
    SceneRenderer* renderer = nullptr;
    const ScenePrograms* programs = nullptr;
    const TextureSetHandles* textureSets = nullptr;
    TextureHandle depthTexture;                // depth attachment of the demo's scene target
    VolumetricPass* volumetricPass = nullptr;  // the demo's scattering pass, shared by all scenes
};

class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Once per frame, before the draws: animation, lights, fog, the draw list and shadow maps. The
    // base does nothing, so a scene without its own update keeps an empty draw list.
    virtual void update(Clock clock);
    // Once per view into `target` (twice per frame in anaglyph mode), from what update left.
    virtual void draw(Clock clock, Camera camera, const RenderTarget& target) = 0;

    // State the update leaves for the draw (and for tools that describe a frame).
    WindowConfig* settings = nullptr;
    RenderDevice* device = nullptr;
    SceneRenderer* renderer = nullptr;
    LightSet lightSet;
    ShadowMaps shadowMaps;
    Medium medium;
    VolumetricPass* volumetricPass = nullptr;  // null only in builds without one (tests): no scattering
    TextureHandle depthTexture;

protected:
    // Scenes live until the process ends and are never deleted through this type.
    ~Scene() = default;

    // Stores the inputs and creates the scene's shadow-map bank of `mapCount` 512 x 512 maps.
    void buildCommon(const SceneBuildInputs& inputs, int32_t mapCount);
    // Colour and density from the scene's curve at scene time; the two scattering constants as given.
    void updateMedium(const ParamCurve& curve, int32_t sceneTime, float scatteringIntensity,
                      float forwardScatteringStrength);
    // Zero ambient and LightSet::init, which scales each colour by its cone once.
    void setLights(int32_t count, Light* lights);
    // One shadow map per light of the set, all with the same near plane.
    void renderShadowMaps(int32_t sceneTime, float nearPlane);
    // The draw shared by all five scenes: clear, lit colour pass, scattering.
    void drawLit(Clock clock, const Camera& camera, const RenderTarget& target);
};

// One mesh of the table under the name the scene graph's nodes ask for.
struct NamedMesh {
    MeshRow row;
    const char* name;
};

// Adds the meshes to the shared mesh registry in the order given. Lookups find the first
// registration of a name, and of a mesh registered twice only the first name is found from it.
void registerMeshes(std::span<const NamedMesh> meshes);

// A spot light at composed(composed(base, head), offset), offset = d along the light's own Z.
Light placeLight(const Transform& base, const Transform& head, float offset, Vec3 colour, float coneAngle,
                 LightProfile profile);

// The park lamp's head relative to the lamp: `sideways` along X, 3.3 m up, turned a quarter turn
// down and then by `turn` about the lamp's vertical.
Transform parkLampHead(float sideways, float turn);

// base(i) of a lamp standing at (x, y, z), turned by `angle` about +Y.
Transform lampBase(float x, float y, float z, float angle);

}  // namespace velorin
