/*
 * Lights a row of tall lamps and adds their meshes to the draw list directly, beside what the
 * scene graph supplies. The build sets up four materials and registers three of them, with the
 * meshes, under names that the graph's nodes look up. Each update sets the fog from the clock,
 * remakes the lights, refills the draw list and renders the shadow maps last, because they need
 * both the lights and the list.
 */
#include "scenes/lamp_row_scene.h"

#include "geometry/mesh_table.h"
#include "math/mat4.h"
#include "scene/name_registry.h"
#include "scene/scene_graph.h"
#include "scene/scene_renderer.h"
#include "scene/texture_set_handles.h"
#include "scenes/scene_materials.h"
#include "timeline/curves.h"

namespace velorin {

namespace {
// One map is rendered for each light, so this must not fall below kLightCount.
constexpr int32_t kLampRowShadowMaps = 10;
constexpr float kLightOffset = 0.3f;
constexpr float kShadowNear = 0.3f;
constexpr float kLampSpacing = 40.0f;
constexpr int32_t kExitSignSet = 7;

// clang-format off
const NamedMesh kLampRowMeshes[] = {
    {MeshRow::Floor,                    "floor210"},
    {MeshRow::CloverStreetLamp,         "streetLampClover"},
    {MeshRow::CloverStreetLampEmissive, "streetLampClover_emissive"},
    {MeshRow::StreetSpeaker,            "streetSpeaker"},
    {MeshRow::ExitSign,                 "exitSign"},
    {MeshRow::ExitSignEmissive,         "exitSign_emissive"},
};
// clang-format on
}  // namespace

// Only the corner depends on i: m / 2 picks the Z side and m % 2 the X side. Light 0 gives type 2,
// so q = 1, r = 0 and the corner (-0.5, 9, 0.5); light 3 gives type 1 and (0.5, 9, -0.5). The
// translation is outermost, so the quarter turn about X leaves the corner where it is.
Transform cloverLightHead(int32_t i) {
    const int32_t type = i < 2 ? 2 + i % 2 : i % 2;
    const int32_t m = type % 4;
    const float q = static_cast<float>(m / 2);
    const float r = static_cast<float>(m % 2);
    return composed(Transform::fromTranslation(r - 0.5f, 9.0f, q - 0.5f),
                    Transform::fromAxisAngle(-1.570796f, 1.0f, 0.0f, 0.0f));
}

void LampRowScene::build(const SceneBuildInputs& inputs) {
    buildCommon(inputs, kLampRowShadowMaps);
    const ScenePrograms& programs = *inputs.programs;
    const TextureSetHandles& sets = *inputs.textureSets;

    configureConstantMaterial(defaultMaterial, 0.5f, 0.15f, programs.litConstantNoTangent,
                              programs.shadowMomentsNoTangent);
    configureGlowMaterial(lampGlow, programs);
    exitSign.reset();
    exitSign.setTexture(kDiffuseColor, sets.texture(kExitSignSet, 0), 15)
        .setTexture(kEmissiveLuminance, sets.texture(kExitSignSet, 1), 15);
    exitSign.colourProgram = programs.litTexturedEmission;
    exitSign.depthProgram = programs.shadowMomentsNoTangent;
    configurePhotoMaterial(ground, sets, 1, 0.01f, programs.litTexturedParallaxEmission, programs.shadowMoments);

    materialRegistry.add("default", &defaultMaterial);
    materialRegistry.add("ground", &ground);
    materialRegistry.add("exitSign_emissive", &exitSign);
    registerMeshes(kLampRowMeshes);
}

void LampRowScene::update(Clock clock) {
    updateMedium(lampRowMediumCurve, clock.sceneTime, 0.007f, -0.15f);
    // The integer division i / 2 puts two lights at each stop: 0 and 1 at z = 0, 2 and 3 at z =
    // 40, up to 8 and 9 at z = 160, one spacing beyond the last lamp that addLamps places. The
    // lights are made anew each frame because setLights scales their colours, which would
    // otherwise compound.
    for (int32_t i = 0; i < kLightCount; ++i)
        lights[i] =
            placeLight(Transform::fromTranslation(0.0f, 0.0f, kLampSpacing * static_cast<float>(i / 2)),
                       cloverLightHead(i), kLightOffset, Vec3{5.0f, 5.0f, 5.0f}, 2.094395f, kProfileParkingLight);
    setLights(kLightCount, lights);

    renderer->clear();
    // "default" is shared: from here on every node without a material is drawn with roughness 0.4.
    defaultMaterial.setConstant(kDiffuseColor, 0.5f).setConstant(kRoughness, 0.4f);
    lampGlow.setConstant(kEmissiveLuminance, 100.0f, 110.0f, 120.0f);
    addLamps();
    sceneSubtree(kLampRowSubtree)->submit(*renderer, identity());
    renderShadowMaps(clock.sceneTime, kShadowNear);
}

void LampRowScene::addLamps() {
    for (int32_t k = 0; k < kLampCount; ++k) {
        const Mat4 t = translation(0.0f, 0.0f, kLampSpacing * static_cast<float>(k));
        renderer->add(meshRecord(MeshRow::CloverStreetLamp), defaultMaterial, t);
        renderer->add(meshRecord(MeshRow::CloverStreetLampEmissive), lampGlow, t);
        // Two speakers 5.9 m up the pole, turned -36 and 144 degrees.
        Mat4 speaker = t * rotationY(-0.6283185f);
        translateLocal(speaker);
        renderer->add(meshRecord(MeshRow::StreetSpeaker), defaultMaterial, speaker);
        speaker = t * rotationY(2.513274f);
        translateLocal(speaker);
        renderer->add(meshRecord(MeshRow::StreetSpeaker), defaultMaterial, speaker);
        // Only the lamps at z = 0 and z = 40 carry a sign: a plate in the default material and a
        // glowing face, both under the same matrix.
        if (k < kSignedLampCount) {
            const Mat4 sign = t * translation(0.0f, 4.5f, 0.0f) * rotationY(-0.7225664f);
            renderer->add(meshRecord(MeshRow::ExitSign), defaultMaterial, sign);
            renderer->add(meshRecord(MeshRow::ExitSignEmissive), exitSign, sign);
        }
    }
}

void LampRowScene::draw(Clock clock, Camera camera, const RenderTarget& target) { drawLit(clock, camera, target); }

}  // namespace velorin
