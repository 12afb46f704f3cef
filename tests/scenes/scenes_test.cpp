#include <gtest/gtest.h>

#include <cmath>

#include "geometry/mesh_table.h"
#include "math/mat4.h"
#include "scene/materials.h"
#include "scene/name_registry.h"
#include "scene_world.h"
#include "timeline/param_curve.h"

namespace velorin {

namespace {

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        world = sharedSceneWorld();
        ASSERT_NE(world, nullptr);
    }
    Scene& scene(SceneId id) {
        Scene* list[kSceneCount];
        world->scenes.timelineOrder(list);
        return *list[static_cast<int>(id)];
    }
    SceneWorld* world = nullptr;
};

struct CountCase {
    SceneId scene;
    int32_t drawItems;
    int32_t lights;
    int32_t maps;
};

const CountCase kCounts[] = {
    {SceneId::Bridge, 23, 6, 11},    {SceneId::LampRow, 21, 10, 10}, {SceneId::Street, 17, 5, 10},
    {SceneId::SkatePark, 36, 9, 11}, {SceneId::Railway, 25, 5, 11},
};

bool isZero(const Mat4& m) {
    for (float v : m.m)
        if (v != 0.0f) return false;
    return true;
}

struct LightCase {
    SceneId scene;
    int32_t light;
    Vec3 position;
    Vec3 direction;
    float colour;  // grey level before the cone normalisation
    float coneAngle;
    int32_t profile;
};

const LightCase kLights[] = {
    {SceneId::Bridge, 0, {-0.8791f, 3.9485f, 23.5f}, {-0.1392f, -0.9903f, 0.0f}, 15.0f, 2.617994f, 3},
    {SceneId::Bridge, 1, {-14.7f, 3.9485f, -25.8791f}, {0.0f, -0.9903f, -0.1392f}, 15.0f, 2.617994f, 3},
    {SceneId::LampRow, 0, {-0.5f, 9.3f, 0.5f}, {0.0f, -1.0f, 0.0f}, 5.0f, 2.094395f, 4},
    {SceneId::LampRow, 1, {0.5f, 9.3f, 0.5f}, {0.0f, -1.0f, 0.0f}, 5.0f, 2.094395f, 4},
    {SceneId::LampRow, 2, {-0.5f, 9.3f, 39.5f}, {0.0f, -1.0f, 0.0f}, 5.0f, 2.094395f, 4},
    {SceneId::LampRow, 9, {0.5f, 9.3f, 159.5f}, {0.0f, -1.0f, 0.0f}, 5.0f, 2.094395f, 4},
    {SceneId::Street, 0, {5.1209f, 3.4485f, 6.0f}, {-0.1392f, -0.9903f, 0.0f}, 10.0f, 2.443461f, 3},
    {SceneId::Street, 4, {5.1209f, 3.4485f, 110.0f}, {-0.1392f, -0.9903f, 0.0f}, 10.0f, 2.443461f, 3},
    {SceneId::SkatePark, 3, {5.0f, 3.9485f, -14.6209f}, {0.0f, -0.9903f, 0.1392f}, 100.0f, 2.617994f, 3},
    {SceneId::SkatePark, 8, {100.0f, 3.9485f, 100.3791f}, {0.0f, -0.9903f, 0.1392f}, 100.0f, 2.617994f, 3},
    {SceneId::Railway, 0, {5.1888f, 3.4449f, -20.0f}, {-0.2588f, -0.9659f, 0.0f}, 5.0f, 2.443461f, 3},
};

struct MediumCase {
    SceneId scene;
    float scattering;
    float forward;
};

const MediumCase kMedia[] = {{SceneId::Bridge, 0.007f, 0.75f},
                             {SceneId::LampRow, 0.007f, -0.15f},
                             {SceneId::Street, 0.02f, 0.6f},
                             {SceneId::SkatePark, 0.03f, 0.85f},
                             {SceneId::Railway, 0.05f, 0.3f}};

void expectLight(const Light& light, const LightCase& c) {
    SCOPED_TRACE(::testing::Message() << "light " << c.light);
    EXPECT_NEAR(light.position.x, c.position.x, 2e-4f);
    EXPECT_NEAR(light.position.y, c.position.y, 2e-4f);
    EXPECT_NEAR(light.position.z, c.position.z, 2e-4f);
    const Vec3 d = lightDirection(light);
    EXPECT_NEAR(d.x, c.direction.x, 2e-4f);
    EXPECT_NEAR(d.y, c.direction.y, 2e-4f);
    EXPECT_NEAR(d.z, c.direction.z, 2e-4f);
    EXPECT_FLOAT_EQ(light.coneAngle, c.coneAngle);
    EXPECT_EQ(light.profile, c.profile);
    EXPECT_EQ(light.frontDistance, 0.0f);
    // The colour reaching the shaders is normalised by the cone's solid angle.
    const float factor = 2.0f / (1.0f - std::cos(c.coneAngle * 0.5f));
    EXPECT_NEAR(light.colour.x, c.colour * factor, 1e-3f * c.colour * factor);
}

// One update per scene (each renders all its shadow maps, the slow part on a software rasteriser):
// draw-list size, lights, which maps rendered and the medium.
TEST_F(Scenes, EachUpdateFillsItsDrawListLightsShadowMapsAndMedium) {
    for (int k = 0; k < kSceneCount; ++k) {
        const CountCase& c = kCounts[k];
        SCOPED_TRACE(sceneName(c.scene));
        Scene& s = scene(c.scene);
        updateAt(s, 1000);
        EXPECT_EQ(world->renderer->count, c.drawItems);
        ASSERT_EQ(s.lightSet.count, c.lights);
        EXPECT_EQ(s.shadowMaps.count, c.maps);
        EXPECT_EQ(s.lightSet.shadowMaps.texture, s.shadowMaps.maps.texture);
        EXPECT_EQ(s.lightSet.shadowMaps.layers, c.maps);
        EXPECT_GE(c.maps, c.lights) << "every light has a layer";
        // Every light has a proper cone, so each renders its map and gets its light-clip matrix;
        // maps past the lights are never rendered, and the bank has no targets past its layers.
        for (int32_t i = 0; i < c.lights; ++i) EXPECT_FALSE(isZero(s.lightSet.lcs_from_ws[i])) << "light " << i;
        for (int32_t i = c.lights; i < kMaxLights; ++i) EXPECT_TRUE(isZero(s.lightSet.lcs_from_ws[i])) << i;
        for (int32_t i = c.maps; i < kShadowMapCapacity; ++i)
            EXPECT_FALSE(s.shadowMaps.targets[i].framebuffer.valid()) << "map " << i;

        for (const LightCase& l : kLights)
            if (l.scene == c.scene) expectLight(s.lightSet.lights[l.light], l);
        // The demo's lit programs evaluate only these profiles: any other would come out dark.
        for (int32_t i = 0; i < c.lights; ++i)
            EXPECT_NE(lightProfileBit(s.lightSet.lights[i].profile) & kSceneLightProfiles, 0u) << "light " << i;

        const MediumCase& m = kMedia[k];
        ASSERT_EQ(m.scene, c.scene);
        EXPECT_FLOAT_EQ(s.medium.scatteringIntensity, m.scattering);
        EXPECT_FLOAT_EQ(s.medium.forwardScatteringStrength, m.forward);
        // Night fog: some density and a transmittance per metre in (0, 1].
        EXPECT_GT(s.medium.density, 0.0f);
        EXPECT_GT(s.medium.colour.x, 0.0f);
        EXPECT_LE(s.medium.colour.x, 1.0f);
    }
}

// A scene's fog: the colour is the first three components of its medium curve at the scene time,
// the density the square of the fourth.
class FogProbe : public Scene {
public:
    void draw(Clock, Camera, const RenderTarget&) override {}
    void fogAt(const ParamCurve& curve, int32_t sceneTime) { updateMedium(curve, sceneTime, 0.02f, 0.6f); }
};

TEST_F(Scenes, MediumDensityIsTheSquareOfTheCurvesFourthComponent) {
    // Every scene's curve holds (0.93, 0.94, 0.95, 0.5) from its first row on.
    for (const MediumCase& m : kMedia) {
        SCOPED_TRACE(sceneName(m.scene));
        Scene& s = scene(m.scene);
        updateAt(s, 4321);
        EXPECT_FLOAT_EQ(s.medium.density, 0.25f);
        EXPECT_FLOAT_EQ(s.medium.colour.x, 0.93f);
        EXPECT_FLOAT_EQ(s.medium.colour.y, 0.94f);
        EXPECT_FLOAT_EQ(s.medium.colour.z, 0.95f);
    }

    // A curve that moves: linear from (0.2, 0.4, 0.6, 0.2) at 0 ms to (0.6, 0.8, 1.0, 0.8) at 1000 ms.
    static const float rows[] = {0, 0.2f, 0.4f, 0.6f, 0.2f, 1000, 0.6f, 0.8f, 1.0f, 0.8f};
    const ParamCurve curve{rows, 10, 5, InterpolationMode::Linear};
    struct Case {
        int32_t sceneTime;
        float red, fourth;
    };
    const Case cases[] = {{0, 0.2f, 0.2f}, {250, 0.3f, 0.35f}, {750, 0.5f, 0.65f}, {5000, 0.6f, 0.8f}};
    FogProbe probe;
    for (const Case& c : cases) {
        probe.fogAt(curve, c.sceneTime);
        EXPECT_NEAR(probe.medium.colour.x, c.red, 1e-6f) << c.sceneTime;
        EXPECT_NEAR(probe.medium.density, c.fourth * c.fourth, 1e-6f) << c.sceneTime;
        EXPECT_FLOAT_EQ(probe.medium.scatteringIntensity, 0.02f);
        EXPECT_FLOAT_EQ(probe.medium.forwardScatteringStrength, 0.6f);
    }
}

TEST_F(Scenes, ASecondFrameRebuildsTheListAndScalesColoursOnce) {
    Scene& s = scene(SceneId::Street);
    updateAt(s, 1000);
    const Vec3 colour = s.lightSet.lights[0].colour;
    updateAt(s, 2000);
    EXPECT_EQ(world->renderer->count, 17);
    EXPECT_FLOAT_EQ(s.lightSet.lights[0].colour.x, colour.x);
}

TEST_F(Scenes, LampRowPlacesSpeakersAndSignsItselfBeforeTheFloor) {
    Scene& s = scene(SceneId::LampRow);
    updateAt(s, 0);
    ASSERT_EQ(world->renderer->count, 21);
    const DrawItem* items = world->renderer->items;
    // Lamp 0: pole, glow, two speakers, sign, sign glow; lamps 2 and 3 have no sign.
    EXPECT_EQ(items[0].mesh.mesh, meshRecord(MeshRow::CloverStreetLamp).mesh);
    EXPECT_EQ(items[1].mesh.mesh, meshRecord(MeshRow::CloverStreetLampEmissive).mesh);
    EXPECT_EQ(items[2].mesh.mesh, meshRecord(MeshRow::StreetSpeaker).mesh);
    EXPECT_EQ(items[4].mesh.mesh, meshRecord(MeshRow::ExitSign).mesh);
    EXPECT_EQ(items[5].mesh.mesh, meshRecord(MeshRow::ExitSignEmissive).mesh);
    EXPECT_EQ(items[20].mesh.mesh, meshRecord(MeshRow::Floor).mesh);  // the floor, from the graph, comes last
    // The first speaker: 5.9 m up, turned -36 degrees, 0.09 m out from the pole.
    const float a = -0.6283185f;
    EXPECT_NEAR(items[2].ws_from_os.m[12], 0.09f * std::cos(a), 1e-5f);
    EXPECT_NEAR(items[2].ws_from_os.m[13], 5.9f, 1e-5f);
    EXPECT_NEAR(items[2].ws_from_os.m[14], -0.09f * std::sin(a), 1e-5f);
    // The third lamp stands 80 m along +Z; its items start after 6 + 6 of the first two.
    EXPECT_EQ(items[12].mesh.mesh, meshRecord(MeshRow::CloverStreetLamp).mesh);
    EXPECT_FLOAT_EQ(items[12].ws_from_os.m[14], 80.0f);
    EXPECT_EQ(items[16].mesh.mesh, meshRecord(MeshRow::CloverStreetLamp).mesh);
    EXPECT_FLOAT_EQ(items[16].ws_from_os.m[14], 120.0f);
    // The sign hangs 4.5 m up the first pole.
    EXPECT_FLOAT_EQ(items[4].ws_from_os.m[13], 4.5f);
}

float constantOf(const char* material, int32_t param, int component = 0) {
    return materialRegistry.find(material)->params[param].value[component];
}

TEST_F(Scenes, SharedMaterialsKeepWhatEarlierUpdatesSet) {
    // Before any update the builds' values hold.
    EXPECT_FLOAT_EQ(world->builtDefaultRoughness, 0.15f);
    EXPECT_FLOAT_EQ(world->builtStreetGlow[0], 10.0f);
    EXPECT_FLOAT_EQ(world->builtSkateParkGlow[2], 10.0f);

    // The scenes that change shared materials, in playback order, then the railway that reads them.
    updateAt(scene(SceneId::LampRow), 100);
    EXPECT_FLOAT_EQ(constantOf("default", kRoughness), 0.4f);
    updateAt(scene(SceneId::Street), 100);
    EXPECT_FLOAT_EQ(constantOf("streetLight_emissive", kEmissiveLuminance, 0), 50.0f);
    EXPECT_FLOAT_EQ(constantOf("streetLight_emissive", kEmissiveLuminance, 1), 80.0f);
    EXPECT_FLOAT_EQ(constantOf("streetLight_emissive", kEmissiveLuminance, 2), 100.0f);
    updateAt(scene(SceneId::SkatePark), 100);
    EXPECT_FLOAT_EQ(constantOf("emissive103", kEmissiveLuminance), 1500.0f);
    EXPECT_FLOAT_EQ(constantOf("white", kDiffuseColor), 0.6f);
    EXPECT_FLOAT_EQ(constantOf("white", kRoughness), 0.4f);
    updateAt(scene(SceneId::Railway), 100);
    // No later scene undoes them.
    EXPECT_FLOAT_EQ(constantOf("default", kRoughness), 0.4f);
    EXPECT_FLOAT_EQ(constantOf("streetLight_emissive", kEmissiveLuminance, 2), 100.0f);
    EXPECT_FLOAT_EQ(constantOf("emissive103", kEmissiveLuminance), 1500.0f);

    // The railway's lamp heads (mesh 22) are bound with the skate park's glow: the copy in the draw
    // item carries 1500.
    int found = 0;
    for (int32_t i = 0; i < world->renderer->count; ++i) {
        const DrawItem& item = world->renderer->items[i];
        if (item.mesh.mesh != meshRecord(MeshRow::ParkStreetLampEmissive).mesh) continue;
        ++found;
        const UniformList& u = item.colourState.uniforms;
        ASSERT_GT(u.count, 0);
        EXPECT_FLOAT_EQ(u.items[0].values.f[0], 1500.0f);
    }
    EXPECT_EQ(found, 6);
}

TEST_F(Scenes, TheStreetLampMeshAnswersToItsFirstName) {
    EXPECT_EQ(meshRegistry.find("streetLampPark103"), &meshRecord(MeshRow::ParkStreetLamp));
    EXPECT_EQ(meshRegistry.find("streetLamp108"), &meshRecord(MeshRow::ParkStreetLamp));
    EXPECT_EQ(meshRegistry.find("catenary203"), &meshRecord(MeshRow::CatenaryMast));
    EXPECT_EQ(meshRegistry.find("exitSign_emissive"), &meshRecord(MeshRow::ExitSignEmissive));
    EXPECT_EQ(materialRegistry.find("default"), &world->scenes.lampRow->defaultMaterial);
    EXPECT_EQ(materialRegistry.find("ground"), &world->scenes.lampRow->ground);
    EXPECT_EQ(materialRegistry.find("wood"), &world->scenes.street->wood);
}

}  // namespace

}  // namespace velorin
