/*
 * Checks what bindMaterial and setLightUniforms write into a uniform list, and how
 * coneNormalisation and LightSet::init scale light colours, without drawing anything. The uniform
 * tests build a Material or LightSet, fill a RenderState from it and read the entries back, by
 * position where list order matters and by name elsewhere. The material tests call reset() first,
 * so parameters they do not set hold the defaults that the first test pins down. Texture sharing
 * is driven by a table of cases that feeds one parameterised test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "math/mat4.h"
#include "render/render_state.h"
#include "scene/lights.h"
#include "scene/materials.h"
#include "support/handle_printing.h"

namespace velorin {

namespace {

// Compares names by content and returns null when none matches. The result points into the state's
// list, so look it up again after a rebind, which refills that list.
const Uniform* findUniform(const RenderState& state, const char* name) {
    for (int i = 0; i < state.uniforms.count; ++i)
        if (std::strcmp(state.uniforms.items[i].name, name) == 0) return &state.uniforms.items[i];
    return nullptr;
}

const Uniform* findUniform(const UniformList& list, const char* name) {
    for (int i = 0; i < list.count; ++i)
        if (std::strcmp(list.items[i].name, name) == 0) return &list.items[i];
    return nullptr;
}

TEST(MaterialBinding, ResetMaterialBindsTheNineSchemaDefaultsAsConstants) {
    Material material;
    material.reset();
    RenderState state;
    state.program = ProgramHandle{7};  // must be replaced, not kept
    bindMaterial(material, state, kColourPass);

    // A freshly reset material has program -1, and even that must overwrite the 7: a bind does not
    // skip an unset program.
    EXPECT_EQ(state.program, ProgramHandle{-1});
    struct Expected {
        const char* name;
        // With a count of 1 only x is compared; the y and z in such rows are filler.
        int count;
        float x, y, z;
    };
    // clang-format off
    const Expected expected[9] = {
        {"emissiveLuminance", 3, 0, 0, 0}, {"diffuseColor", 3, 0.75f, 0.75f, 0.75f},
        {"specularColor", 3, 0.0400390625f, 0.0400390625f, 0.0400390625f},
        {"roughness", 1, 0.5f, 0, 0},      {"normal", 3, 0, 0, 1},
        {"height", 1, 0, 0, 0},            {"parallaxScale", 1, 0, 0, 0},
        {"ambientOcclusion", 1, 1, 0, 0},  {"opacity", 1, 1, 0, 0},
    };
    // clang-format on
    ASSERT_EQ(state.uniforms.count, 9);
    // Both sides use the same index, so the order of the list is checked along with its contents.
    for (int i = 0; i < 9; ++i) {
        const Uniform& u = state.uniforms.items[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(u.name, expected[i].name);
        EXPECT_EQ(u.valueType, kUniformFloat);
        EXPECT_EQ(u.componentCount, expected[i].count);
        // Exact equality is fine here: the defaults are sums of powers of two, for example
        // 0.0400390625 = 41 / 1024, so no rounding enters.
        EXPECT_EQ(u.values.f[0], expected[i].x);
        if (expected[i].count == 3) {
            EXPECT_EQ(u.values.f[1], expected[i].y);
            EXPECT_EQ(u.values.f[2], expected[i].z);
        }
    }
}

TEST(MaterialBinding, PassChoosesTheProgramAndRebindingReplacesTheList) {
    Material material;
    material.reset();
    material.colourProgram = ProgramHandle{17};
    material.depthProgram = ProgramHandle{18};
    RenderState state;
    bindMaterial(material, state, kColourPass);
    EXPECT_EQ(state.program, ProgramHandle{17});
    bindMaterial(material, state, kDepthPass);
    EXPECT_EQ(state.program, ProgramHandle{18});
    // An appending bind would give 18 here.
    EXPECT_EQ(state.uniforms.count, 9);  // cleared before refilling, not appended

    material.setConstant(kEmissiveLuminance, 50.0f, 80.0f, 100.0f).setConstant(kRoughness, 0.15f);
    bindMaterial(material, state, kColourPass);
    const Uniform* emissive = findUniform(state, "emissiveLuminance");
    ASSERT_NE(emissive, nullptr);
    EXPECT_EQ(emissive->values.f[0], 50.0f);
    EXPECT_EQ(emissive->values.f[1], 80.0f);
    EXPECT_EQ(emissive->values.f[2], 100.0f);
    EXPECT_EQ(findUniform(state, "roughness")->values.f[0], 0.15f);
}

TEST(MaterialBinding, OneFloatOnAColourMeansGrey) {
    Material material;
    material.reset();
    // The default is 0.75 in all three components, so finding 0.5 in each shows that the single
    // float replaced y and z too.
    material.setConstant(kDiffuseColor, 0.5f);
    RenderState state;
    bindMaterial(material, state, kColourPass);
    const Uniform* diffuse = findUniform(state, "diffuseColor");
    ASSERT_NE(diffuse, nullptr);
    EXPECT_EQ(diffuse->componentCount, 3);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(diffuse->values.f[c], 0.5f);
}

// Which names carry textures, for materials that share texture handles between parameters.
struct SharedTextureCase {
    // Becomes the test's name suffix, so it must be unique and use only letters, digits and
    // underscores.
    const char* label;
    // The first negative entry ends the list, so the filler in textures after it is never read.
    int32_t params[4];          // parameter indices made textures (-1: unused)
    int32_t textures[4];        // the indices of their texture handles
    const char* boundNames[4];  // expected texture uniforms in list order (null: end)
    // Nine parameters less one for each whose texture is already bound under a lower one. In
    // photoRecipe, height shares handle 3 with normal, so 9 - 1 = 8.
    int expectedCount;
};

class SharedTextures : public ::testing::TestWithParam<SharedTextureCase> {};

// Parameter index decides the owner, not the order of the setTexture calls: emissionSharesDiffuse
// sets the diffuse texture first, yet expects the emissive name.
TEST_P(SharedTextures, EachTextureBindsOnceUnderItsLowestParameter) {
    const SharedTextureCase& c = GetParam();
    Material material;
    material.reset();
    int textures = 0;
    // setTexture does not accept a plain integer, hence the cast; the table keeps int32_t so that
    // -1 can mark an unused entry.
    for (int k = 0; k < 4 && c.params[k] >= 0; ++k, ++textures)
        material.setTexture(static_cast<MaterialParamIndex>(c.params[k]), TextureHandle{c.textures[k]}, 15);
    RenderState state;
    bindMaterial(material, state, kColourPass);

    EXPECT_EQ(state.uniforms.count, c.expectedCount);
    int seen = 0;
    for (int i = 0; i < state.uniforms.count; ++i) {
        const Uniform& u = state.uniforms.items[i];
        if (u.valueType != kUniformTexture) continue;
        // Stops the test before a fifth texture would index past the end of boundNames.
        ASSERT_LT(seen, 4);
        ASSERT_NE(c.boundNames[seen], nullptr) << u.name;
        EXPECT_STREQ(u.name, c.boundNames[seen]);
        ++seen;
    }
    // Catches textures that failed to bind: the next expected name must be the null end. With all
    // four seen there is no entry left to read, so the first test short-circuits.
    EXPECT_TRUE(seen == 4 || c.boundNames[seen] == nullptr);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, SharedTextures,
    ::testing::Values(
        SharedTextureCase{"normalAndHeight", {kNormal, kHeight, -1, -1}, {4, 4, 0, 0}, {"normal", nullptr}, 8},
        SharedTextureCase{"heightSetFirstStillBindsAsNormal", {kHeight, kNormal, -1, -1}, {4, 4, 0, 0},
                          {"normal", nullptr}, 8},
        SharedTextureCase{"twoDifferentTextures", {kNormal, kHeight, -1, -1}, {4, 5, 0, 0},
                          {"normal", "height", nullptr}, 9},
        SharedTextureCase{"photoRecipe", {kDiffuseColor, kRoughness, kNormal, kHeight}, {1, 2, 3, 3},
                          {"diffuseColor", "roughness", "normal", nullptr}, 8},
        SharedTextureCase{"emissionSharesDiffuse", {kDiffuseColor, kEmissiveLuminance, -1, -1}, {9, 9, 0, 0},
                          {"emissiveLuminance", nullptr}, 8}),
    [](const ::testing::TestParamInfo<SharedTextureCase>& param) { return std::string(param.param.label); });
// clang-format on

TEST(MaterialBinding, TextureOwnerIsMinusOneForConstants) {
    Material material;
    material.reset();
    // The last arguments differ on purpose: sharing is judged by the texture handle alone.
    material.setTexture(kNormal, TextureHandle{4}, 7).setTexture(kHeight, TextureHandle{4}, 8);
    EXPECT_EQ(textureOwner(material, kRoughness), -1);
    EXPECT_EQ(textureOwner(material, kNormal), kNormal);
    EXPECT_EQ(textureOwner(material, kHeight), kNormal);
    // Back to a constant: the texture is forgotten.
    material.setConstant(kNormal, 0.0f, 0.0f, 1.0f);
    // With normal a constant again, height is the lowest parameter still holding handle 4 and owns
    // it itself.
    EXPECT_EQ(textureOwner(material, kHeight), kHeight);
}

TEST(LightCone, NormalisationFactors) {
    struct Case {
        float angle;
        double expected;
        // Relative, since the ratio to the expected value is compared. One degree needs the
        // loosest bound: 1 - cos(0.5 degrees) is about 3.8e-5, and a single float step just below
        // 1, about 6e-8, is already 0.16 percent of that.
        double tolerance;
    };
    const double degree = 3.14159265358979 / 180.0;
    const Case cases[] = {
        {3.14159265f, 2.0, 1e-5},
        {static_cast<float>(1.0 * degree), 2.0 / (1.0 - std::cos(0.5 * degree)), 0.002},    // about 52525
        {static_cast<float>(140.0 * degree), 2.0 / (1.0 - std::cos(70.0 * degree)), 1e-4},  // about 3.0396
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_NEAR(coneNormalisation(c.angle) / c.expected, 1.0, c.tolerance);
    }
    EXPECT_NEAR(coneNormalisation(static_cast<float>(degree)), 52525.0, 60.0);
    EXPECT_NEAR(coneNormalisation(static_cast<float>(140.0 * degree)), 3.0396, 0.0005);
}

TEST(LightCone, InitScalesEachColourOnce) {
    Light lights[2];
    lights[0].colour = Vec3{1.0f, 2.0f, 3.0f};
    lights[0].coneAngle = 3.14159265f;
    lights[1].colour = Vec3{10.0f, 10.0f, 10.0f};
    lights[1].coneAngle = 2.443461f;
    LightSet set;
    set.init(2, lights);
    EXPECT_EQ(set.count, 2);
    // The set keeps the caller's pointer and scales the colours in place, so the array must
    // outlive the set.
    EXPECT_EQ(set.lights, lights);
    // A cone angle of pi gives the factor 2, so 1 becomes 2 and 3 becomes 6; scaling twice would
    // give 4 and 12.
    EXPECT_NEAR(lights[0].colour.x, 2.0f, 1e-5f);
    EXPECT_NEAR(lights[0].colour.z, 6.0f, 1e-5f);
    EXPECT_NEAR(lights[1].colour.y, 10.0f * coneNormalisation(2.443461f), 1e-3f);
}

TEST(LightUniforms, EmptySetSendsCountAmbientAndTheMapArray) {
    LightSet set;
    set.shadowMaps = ShadowMapArray{TextureHandle{100}, 10};
    RenderState state;
    setLightUniforms(state.uniforms, set, identity());

    ASSERT_EQ(state.uniforms.count, 3);
    EXPECT_STREQ(state.uniforms.items[0].name, "numberOfLights");
    EXPECT_EQ(state.uniforms.items[0].valueType, kUniformInt);
    EXPECT_EQ(state.uniforms.items[0].values.i[0], 0);
    EXPECT_STREQ(state.uniforms.items[1].name, "ambientLight");
    const Uniform& maps = state.uniforms.items[2];
    EXPECT_STREQ(maps.name, "shadowMaps");
    EXPECT_EQ(maps.valueType, kUniformTexture);
    EXPECT_EQ(uniformTexture(maps), TextureHandle{100});
}

TEST(LightUniforms, PerLightValuesInOrderAndNamesFormattedOnce) {
    Light lights[2];
    lights[0] = Light{Vec3{1, 2, 3}, Quat{}, Vec3{4, 5, 6}, 2.0f, 0.5f, kProfileStreetLight};
    lights[1] = Light{Vec3{-1, 9, 7}, Quat{}, Vec3{1, 1, 1}, 1.0f, 0.0f, kProfileParkingLight};
    LightSet set;
    // Filled by hand instead of through init, so the colours stay unscaled.
    set.count = 2;
    set.lights = lights;
    set.lcs_from_ws[1] = translation(0.0f, 0.0f, -3.0f);
    // Scale and translation do not commute, which exposes a swapped product below: the right order
    // ends with the translation (5, 0, -3), the reverse with (5, 0, -6).
    const Mat4 ws_from_os = translation(5.0f, 0.0f, 0.0f) * scaling(2.0f, 2.0f, 2.0f);

    RenderState first;
    setLightUniforms(first.uniforms, set, ws_from_os);
    const UniformList& list = first.uniforms;
    // No shadow maps in the set: the array uniform still comes last, with no texture, so that its
    // sampler takes a unit of its own.
    ASSERT_EQ(list.count, 2 + 2 * 4 + 1);
    const char* order[] = {"numberOfLights",   "ambientLight",   "lightPositions[0]", "lightColors[0]",
                           "lightProfiles[0]", "lcs_from_os[0]", "lightPositions[1]", "lightColors[1]",
                           "lightProfiles[1]", "lcs_from_os[1]", "shadowMaps"};
    for (int i = 0; i < list.count; ++i) EXPECT_STREQ(list.items[i].name, order[i]);

    const Uniform* position = findUniform(list, "lightPositions[1]");
    EXPECT_EQ(position->componentCount, 4);
    EXPECT_EQ(position->values.f[0], -1.0f);
    EXPECT_EQ(position->values.f[3], 1.0f);
    const Uniform* profile = findUniform(list, "lightProfiles[0]");
    EXPECT_EQ(profile->values.f[0], 3.0f);
    // Half of the light's 2 rad cone angle is 1 rad.
    EXPECT_NEAR(profile->values.f[1], std::cos(1.0f), 1e-6f);
    EXPECT_EQ(profile->values.f[2], 0.5f);
    EXPECT_EQ(profile->values.f[3], -1.0f) << "without maps no light has a layer";
    EXPECT_FALSE(uniformTexture(list.items[list.count - 1]).valid());
    const Uniform* lcs = findUniform(list, "lcs_from_os[1]");
    const Mat4 expected = set.lcs_from_ws[1] * ws_from_os;
    for (int k = 0; k < 16; ++k) EXPECT_EQ(lcs->values.f[k], expected.m[k]) << k;
    // Never written: zero, so the product is zero as well.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(findUniform(list, "lcs_from_os[0]")->values.f[k], 0.0f);

    RenderState second;
    setLightUniforms(second.uniforms, set, identity());
    // This compares pointers, not text: a second call must hand out the very same strings, even
    // with another object matrix.
    for (int i = 0; i < list.count; ++i) EXPECT_EQ(second.uniforms.items[i].name, list.items[i].name);
}

}  // namespace

}  // namespace velorin
