// Which lights a draw may leave out: every box the reach test rules out must have a profile of
// exactly zero, as the lit shaders compute it, at every point inside it; the boxes it keeps include
// the ones that are really lit, behind a street lamp too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glsl_probe.h"
#include "math/mat4.h"
#include "scene/light_reach.h"
#include "scene/lights.h"
#include "timeline/camera.h"

namespace velorin {

namespace {

constexpr float kConeAngle = 2.0f;  // the half angle's tangent is 1.56
constexpr float kNear = 0.1f;
constexpr int kGrid = 5;  // samples per box edge

// A light at the origin shining down -Z, with the clip matrix the shadow pass gives it.
Light testLight(int32_t profile, float frontDistance) {
    Light light;
    light.colour = Vec3{1.0f, 1.0f, 1.0f};
    light.coneAngle = kConeAngle;
    light.frontDistance = frontDistance;
    light.profile = profile;
    return light;
}

Mat4 lightClipFromWorld(const Light& light) {
    Camera camera;
    camera.position = light.position;
    camera.rotation = light.rotation;
    camera.fieldOfView = light.coneAngle;
    return cameraMatrices(camera, 1.0f, kNear).viewProjection;
}

struct ReachCase {
    const char* label;
    int32_t profile;
    float frontDistance;
    Vec3 boxMin, boxMax;  // object space
    Vec3 placement;       // the object's translation in the world
    bool reaches;
};

const Vec3 kOrigin{};

// clang-format off
const ReachCase kReachCases[] = {
    // On the axis, 5 to 6 ahead: lit by every profile.
    {"aheadCone",          kProfileCone,          0.0f, {-0.5f, -0.5f, -6.0f}, {0.5f, 0.5f, -5.0f}, kOrigin, true},
    {"aheadStreet",        kProfileStreetLight,   0.0f, {-0.5f, -0.5f, -6.0f}, {0.5f, 0.5f, -5.0f}, kOrigin, true},
    {"aheadParking",       kProfileParkingLight,  0.0f, {-0.5f, -0.5f, -6.0f}, {0.5f, 0.5f, -5.0f}, kOrigin, true},
    {"aheadCaustic",       kProfileCaustic,       0.0f, {-0.5f, -0.5f, -6.0f}, {0.5f, 0.5f, -5.0f}, kOrigin, true},
    {"aheadProjector",     kProfileProjector,     0.0f, {-0.5f, -0.5f, -6.0f}, {0.5f, 0.5f, -5.0f}, kOrigin, true},
    // Ahead but far to the side (the disc's radius there is about 9): dark for the disc shapes,
    // while caustic and projector light their whole square and beyond.
    {"sideCone",           kProfileCone,          0.0f, {20.0f, -0.5f, -6.0f}, {21.0f, 0.5f, -5.0f}, kOrigin, false},
    {"sideStreet",         kProfileStreetLight,   0.0f, {20.0f, -0.5f, -6.0f}, {21.0f, 0.5f, -5.0f}, kOrigin, false},
    {"sideParking",        kProfileParkingLight,  0.0f, {-0.5f, -21.0f, -6.0f}, {0.5f, -20.0f, -5.0f}, kOrigin, false},
    {"sideCaustic",        kProfileCaustic,       0.0f, {20.0f, -0.5f, -6.0f}, {21.0f, 0.5f, -5.0f}, kOrigin, true},
    {"sideProjector",      kProfileProjector,     0.0f, {20.0f, -0.5f, -6.0f}, {21.0f, 0.5f, -5.0f}, kOrigin, true},
    // The same box placed there by its world matrix.
    {"placedSideStreet",   kProfileStreetLight,   0.0f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {20.5f, 0.0f, -5.5f}, false},
    {"placedAheadStreet",  kProfileStreetLight,   0.0f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.0f, 0.0f, -5.5f}, true},
    // Behind the lamp: the front fade darkens cone, caustic and projector, but street and parking
    // lights keep a faint glow there wherever |x| < |w|.
    {"behindCone",         kProfileCone,          0.0f, {-0.5f, -0.5f, 5.0f}, {0.5f, 0.5f, 6.0f}, kOrigin, false},
    {"behindCaustic",      kProfileCaustic,       0.0f, {-0.5f, -0.5f, 5.0f}, {0.5f, 0.5f, 6.0f}, kOrigin, false},
    {"behindProjector",    kProfileProjector,     0.0f, {-0.5f, -0.5f, 5.0f}, {0.5f, 0.5f, 6.0f}, kOrigin, false},
    {"behindStreet",       kProfileStreetLight,   0.0f, {-0.5f, -0.5f, 5.0f}, {0.5f, 0.5f, 6.0f}, kOrigin, true},
    {"behindParking",      kProfileParkingLight,  0.0f, {-0.5f, -0.5f, 5.0f}, {0.5f, 0.5f, 6.0f}, kOrigin, true},
    {"behindSideStreet",   kProfileStreetLight,   0.0f, {20.0f, -0.5f, 5.0f}, {21.0f, 0.5f, 6.0f}, kOrigin, false},
    // Before a front distance of 3: dark for the faded profiles only.
    {"beforeFrontCone",    kProfileCone,          3.0f, {-0.5f, -0.5f, -2.5f}, {0.5f, 0.5f, -2.0f}, kOrigin, false},
    {"beforeFrontCaustic", kProfileCaustic,       3.0f, {-0.5f, -0.5f, -2.5f}, {0.5f, 0.5f, -2.0f}, kOrigin, false},
    {"beforeFrontStreet",  kProfileStreetLight,   3.0f, {-0.5f, -0.5f, -2.5f}, {0.5f, 0.5f, -2.0f}, kOrigin, true},
    {"acrossFrontCone",    kProfileCone,          3.0f, {-0.5f, -0.5f, -4.0f}, {0.5f, 0.5f, -2.0f}, kOrigin, true},
    // Across the edge of the disc, and a long box through the whole cone.
    {"acrossEdgeCone",     kProfileCone,          0.0f, {7.0f, -0.5f, -6.0f}, {12.0f, 0.5f, -5.0f}, kOrigin, true},
    {"acrossEdgeStreet",   kProfileStreetLight,   0.0f, {7.0f, -0.5f, -6.0f}, {12.0f, 0.5f, -5.0f}, kOrigin, true},
    {"throughAllParking",  kProfileParkingLight,  0.0f, {-30.0f, -30.0f, -9.0f}, {30.0f, 30.0f, 9.0f}, kOrigin, true},
    // No profile lights everything.
    {"sideNone",           kProfileNone,          0.0f, {20.0f, -0.5f, -6.0f}, {21.0f, 0.5f, -5.0f}, kOrigin, true},
};
// clang-format on

// The light's clip coordinates of kGrid^3 points spread over the box, as the lit vertex and
// fragment stages compute them from an object-space position.
std::vector<Vec4> clipPointsOfBox(const Mat4& lcs_from_os, const Vec3& lo, const Vec3& hi) {
    std::vector<Vec4> points;
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j)
            for (int k = 0; k < kGrid; ++k) {
                const float s = static_cast<float>(i) / (kGrid - 1), t = static_cast<float>(j) / (kGrid - 1),
                            u = static_cast<float>(k) / (kGrid - 1);
                const Vec4 p{lo.x + (hi.x - lo.x) * s, lo.y + (hi.y - lo.y) * t, lo.z + (hi.z - lo.z) * u, 1.0f};
                points.push_back(lcs_from_os * p);
            }
    return points;
}

TEST_F(GlslProbeTest, ABoxOutOfReachHasAZeroProfileEverywhereAndALitOneIsKept) {
    std::vector<ProbeInputs> inputs;
    std::vector<bool> reached;
    for (const ReachCase& c : kReachCases) {
        const Light light = testLight(c.profile, c.frontDistance);
        const Mat4 lcs_from_os = lightClipFromWorld(light) * translation(c.placement);
        reached.push_back(canLightReachBox(light, lcs_from_os, c.boxMin, c.boxMax));
        EXPECT_EQ(reached.back(), c.reaches) << c.label;
        for (const Vec4& p : clipPointsOfBox(lcs_from_os, c.boxMin, c.boxMax))
            inputs.push_back({p.x, p.y, p.z, p.w, static_cast<float>(c.profile), 0.0f, c.frontDistance, 0.0f, 1.7f});
    }
    const std::vector<ProbeResult> profiles = run("#include \"lib/light_profiles.glsl\"\n",
                                                  "result = vec4(getLightProfile(in0, in1, in2.x), 0, 0, 0);", inputs);
    ASSERT_EQ(profiles.size(), inputs.size());

    constexpr size_t kPerBox = kGrid * kGrid * kGrid;
    for (size_t c = 0; c < std::size(kReachCases); ++c) {
        float largest = 0.0f;
        int nonZero = 0;
        for (size_t i = c * kPerBox; i < (c + 1) * kPerBox; ++i) {
            largest = std::max(largest, profiles[i][0]);
            nonZero += profiles[i][0] != 0.0f;
        }
        if (!reached[c]) {
            EXPECT_EQ(nonZero, 0) << kReachCases[c].label << ": ruled out, yet lit at some points";
        }
        if (kReachCases[c].reaches) {
            EXPECT_GT(largest, 0.0f) << kReachCases[c].label << ": should be lit";
        }
    }
}

TEST(LightReach, AnUnsetLightMatrixDecidesNothing) {
    const Mat4 zero{};
    const Light cone = testLight(kProfileCone, 3.0f);
    EXPECT_TRUE(canLightReachBox(cone, zero, Vec3{20.0f, 0.0f, 0.0f}, Vec3{21.0f, 1.0f, 1.0f}));
}

// The selection keeps the set's order, leaves out black lights and those out of reach, and the
// uniforms give element k the k-th selected light with its own map layer, and the one array.
TEST(LightReach, SelectedLightsBecomeTheLeadingElements) {
    Light lights[4] = {testLight(kProfileStreetLight, 0.0f), testLight(kProfileStreetLight, 0.0f),
                       testLight(kProfileStreetLight, 0.0f), testLight(kProfileNone, 0.0f)};
    lights[0].colour = Vec3{};                      // black
    lights[1].colour = Vec3{2.0f, 3.0f, 4.0f};      // shines on the box
    lights[2].position = Vec3{100.0f, 0.0f, 0.0f};  // box far outside its disc
    lights[3].colour = Vec3{5.0f, 6.0f, 7.0f};      // no profile: everywhere
    LightSet set;
    set.count = 4;
    set.lights = lights;
    set.shadowMaps = ShadowMapArray{TextureHandle{100}, 3};  // light 3 has no map
    for (int32_t i = 0; i < 4; ++i) set.lcs_from_ws[i] = lightClipFromWorld(lights[i]);

    const Mat4 ws_from_os = translation(0.0f, 0.0f, -5.5f);
    LightSelection selection;
    selectLights(set, ws_from_os, Vec3{-0.5f, -0.5f, -0.5f}, Vec3{0.5f, 0.5f, 0.5f}, selection);
    ASSERT_EQ(selection.count, 2);
    EXPECT_EQ(selection.indices[0], 1);
    EXPECT_EQ(selection.indices[1], 3);
    const Mat4 expected = set.lcs_from_ws[3] * ws_from_os;
    for (int e = 0; e < 16; ++e) EXPECT_EQ(selection.lcs_from_os[1].m[e], expected.m[e]) << e;

    Uniform storage[UniformList::kCapacity];
    UniformList list;
    list.items = storage;
    setLightUniforms(list, set, selection);
    auto find = [&](const std::string& name) -> const Uniform* {
        for (int i = 0; i < list.count; ++i)
            if (name == list.items[i].name) return &list.items[i];
        return nullptr;
    };
    ASSERT_NE(find("numberOfLights"), nullptr);
    EXPECT_EQ(find("numberOfLights")->values.i[0], 2);
    ASSERT_NE(find("lightColors[1]"), nullptr);
    EXPECT_EQ(find("lightColors[0]")->values.f[1], 3.0f);
    EXPECT_EQ(find("lightColors[1]")->values.f[2], 7.0f);
    EXPECT_EQ(find("lightColors[2]"), nullptr) << "only the selected lights are sent";
    EXPECT_EQ(find("lightProfiles[1]")->values.f[0], static_cast<float>(kProfileNone));
    EXPECT_EQ(find("lightProfiles[0]")->values.f[3], 1.0f) << "light 1 reads layer 1";
    EXPECT_EQ(find("lightProfiles[1]")->values.f[3], -1.0f) << "light 3 is past the bank: unshadowed";
    const Uniform* maps = find("shadowMaps");
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(maps->valueType, kUniformTexture);
    EXPECT_EQ(uniformTexture(*maps).index, 100);
    EXPECT_EQ(find("shadowMaps[0]"), nullptr) << "no sampler array";
}

}  // namespace

}  // namespace velorin
