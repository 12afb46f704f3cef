// velorin-inspect frame --at MS [--at MS ...]
//
// Loads the demo headlessly once and, for each time MS in ascending order, replays the scene
// updates of the shots before it (once each, in playback order, as the capture tool does), runs
// the update of the shot playing at MS and prints one JSON object: the time, the shot, its scene,
// every draw item (mesh name, material name, world matrix), every light of the scene as the shaders
// receive it, the fog medium, and the shared materials whose values differ from their loaded ones
// (the state earlier shots' updates leave for later shots).

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "asset_root.h"
#include "demo/demo.h"
#include "headless_demo.h"
#include "inspect_command.h"
#include "inspect_output.h"
#include "platform/runtime.h"
#include "scene/lights.h"
#include "scene/materials.h"
#include "scene/name_registry.h"
#include "scene/scene_renderer.h"
#include "scenes/scene.h"
#include "timeline/clock.h"

namespace velorin {

namespace {

// The update does not depend on the picture size; a small window keeps loading cheap.
constexpr int kInspectWidth = 160;
constexpr int kInspectHeight = 90;

FloatJson nameJson(const char* name) { return name ? FloatJson(name) : FloatJson(nullptr); }

FloatJson vec3Json(Vec3 v) { return FloatJson{v.x, v.y, v.z}; }

FloatJson lightsJson(const LightSet& set) {
    FloatJson lights = FloatJson::array();
    for (int32_t i = 0; i < set.count; ++i) {
        const Light& light = set.lights[i];
        lights.push_back(FloatJson{{"position", vec3Json(light.position)},
                                   {"direction", vec3Json(lightDirection(light))},
                                   {"colour", vec3Json(light.colour)},
                                   {"coneAngle", light.coneAngle},
                                   {"profile", static_cast<int>(light.profile)}});
    }
    return lights;
}

FloatJson mediumJson(const Medium& medium) {
    return FloatJson{{"colour", vec3Json(medium.colour)},
                     {"density", medium.density},
                     {"scatteringIntensity", medium.scatteringIntensity},
                     {"forwardScatteringStrength", medium.forwardScatteringStrength}};
}

// The name a mesh handle goes by: the scenes' registered name first, else the mesh table's.
const char* meshName(MeshHandle handle) {
    for (int32_t i = 0; i < meshRegistry.count; ++i)
        if (meshRegistry.values[i]->mesh == handle) return meshRegistry.names[i];
    for (const MeshRecipe& recipe : kMeshRecipes)
        if (meshRecord(recipe.row).mesh == handle) return recipe.name;
    return nullptr;
}

bool sameState(const RenderState& a, const RenderState& b) {
    if (a.program != b.program || a.uniforms.count != b.uniforms.count) return false;
    for (int i = 0; i < a.uniforms.count; ++i) {
        const Uniform& x = a.uniforms.items[i];
        const Uniform& y = b.uniforms.items[i];
        if (std::strcmp(x.name, y.name) != 0 || !uniformsEqual(x, y)) return false;
    }
    return true;
}

// A draw item keeps what its material bound, not the material: the registered material whose
// colour-pass binding matches it now names it (the first, when several bind alike).
class MaterialNames {
public:
    MaterialNames() : bound_(static_cast<std::size_t>(materialRegistry.count)) {}
    void refresh() {
        for (int32_t i = 0; i < materialRegistry.count; ++i)
            bindMaterial(*materialRegistry.values[i], bound_[i], kColourPass);
    }
    const char* nameOf(const RenderState& state) const {
        for (int32_t i = 0; i < materialRegistry.count; ++i)
            if (sameState(bound_[i], state)) return materialRegistry.names[i];
        return nullptr;
    }

private:
    std::vector<RenderState> bound_;
};

FloatJson drawItemsJson(const SceneRenderer& renderer, const MaterialNames& materials) {
    FloatJson items = FloatJson::array();
    for (int32_t i = 0; i < renderer.count; ++i) {
        const DrawItem& item = renderer.items[i];
        items.push_back(FloatJson{{"mesh", nameJson(meshName(item.mesh.mesh))},
                                  {"material", nameJson(materials.nameOf(item.colourState))},
                                  {"ws_from_os", floatArray(item.ws_from_os.m, 16)}});
    }
    return items;
}

bool sameParam(const MaterialParam& a, const MaterialParam& b, int components) {
    if (a.channelMask != b.channelMask) return false;
    if (a.isTexture()) return a.texture == b.texture;
    for (int c = 0; c < components; ++c)
        if (a.value[c] != b.value[c]) return false;
    return true;
}

// Registered materials whose parameters differ from `loaded` (their values right after loading).
FloatJson changedMaterialsJson(const std::vector<Material>& loaded) {
    FloatJson materials = FloatJson::array();
    for (int32_t i = 0; i < materialRegistry.count; ++i) {
        const Material& now = *materialRegistry.values[i];
        FloatJson changed = FloatJson::object();
        for (int32_t k = 0; k < kMaterialSchemaRows; ++k) {
            const int components = kMaterialSchema[k].componentCount;
            const MaterialParam& param = now.params[k];
            if (sameParam(param, loaded[i].params[k], components)) continue;
            changed[kMaterialSchema[k].name] = param.isTexture()
                                                   ? FloatJson{{"texture", static_cast<int>(param.texture.index)}}
                                                   : floatArray(param.value, components);
        }
        if (!changed.empty())
            materials.push_back(FloatJson{{"material", materialRegistry.names[i]}, {"changed", changed}});
    }
    return materials;
}

}  // namespace

CLI::App* addFrameCommand(CLI::App& app, InspectRequest& request) {
    CLI::App* sub = cli::addSubcommand(
        app, "frame",
        "Load the demo offscreen once and print, for each time, the shot's draw list (mesh, material, world "
        "matrix), lights, fog and the shared materials earlier shots changed; times run in ascending order",
        "  velorin-inspect frame --at 63000\n  velorin-inspect frame --at 31500,46000 --at 100500 --assets "
        "/data/velorin-assets");
    cli::addDemoTimes(*sub, "--at", request.times, kDemoLengthMs,
                      "Demo times in ms, 0 to " + std::to_string(kDemoLengthMs) + " (repeatable)")
        ->required();
    cli::addText(*sub, "--assets", request.assetsDir, "DIR",
                 "The baked asset folder; default demos/velorin/assets under the working directory");
    return sub;
}

int runFrame(const InspectRequest& request) {
    initExitHandlerTable();
    AssetRoot assets;
    std::string error;
    if (!assets.locate(request.assetsDir, error)) {
        std::fprintf(stderr, "velorin-inspect: %s\n", error.c_str());
        return cli::kExitUsage;
    }
    HeadlessDemo headless;
    if (!loadHeadlessDemo(HeadlessChoices{kInspectWidth, kInspectHeight, 2, false}, assets, nullptr, headless, error)) {
        std::fprintf(stderr, "velorin-inspect: %s\n", error.c_str());
        return 1;
    }
    Demo& demo = *headless.demo;
    std::vector<Material> loaded;
    for (int32_t i = 0; i < materialRegistry.count; ++i) loaded.push_back(*materialRegistry.values[i]);
    MaterialNames materials;

    std::vector<int32_t> times = request.times;
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    DemoSeek seek;
    for (int32_t t : times) {
        // The frame's own update of t's shot, after the earlier shots' replayed ones.
        const Shot& shot = *demo.updateTime(t, seek);
        FloatJson record{{"t", t}, {"shot", demo.timeline.shotIndexAt(t)}, {"scene", sceneName(shot.sceneId)}};
        if (shot.scene) {
            materials.refresh();
            record["drawItems"] = demo.sceneRenderer->count;
            record["items"] = drawItemsJson(*demo.sceneRenderer, materials);
            record["lights"] = lightsJson(shot.scene->lightSet);
            record["medium"] = mediumJson(shot.scene->medium);
        }
        record["sharedMaterials"] = changedMaterialsJson(loaded);
        printJsonLine(record);
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace velorin
