/*
 * Turns a light set into shader uniforms, either whole or cut down to the lights that can reach
 * one object's box. The colours must already be scaled by LightSet::init and lcs_from_ws filled in
 * before uniforms are built. selectLights records surviving indices with their matrices, and the
 * selection overload sends those without multiplying again. Both overloads write their elements
 * through the same helper and the same static names.
 */
#include "scene/lights.h"

#include <cmath>

#include "math/scalar.h"
#include "render/uniform.h"
#include "scene/light_reach.h"

namespace velorin {

// The full angle is halved to measure from the axis. A cone of pi gives 2 / (1 - 0) = 2, one of pi
// / 3 about 14.9. The angle must be above 0, where the divisor vanishes.
float coneNormalisation(float coneAngle) { return 2.0f / (1.0f - scalar::cosf(coneAngle * 0.5f)); }

Vec3 lightDirection(const Light& light) { return rotateVector(light.rotation, Vec3{0.0f, 0.0f, -1.0f}); }

void LightSet::init(int32_t lightCount, Light* lightArray) {
    // The array is referenced, not copied: it must stay alive until the last uniforms of the frame
    // are built from it.
    count = lightCount;
    lights = lightArray;
    for (int32_t i = 0; i < count; ++i) lights[i].colour *= coneNormalisation(lights[i].coneAngle);
}

namespace {

// The longest name, "lightPositions[15]", takes 18 characters and a NUL.
constexpr int kElementNameBytes = 32;

// Uniform names keep their pointers for the life of a program, so the array element names live in
// static storage, formatted the first time any light uniforms are built.
struct LightElementNames {
    char positions[kMaxLights][kElementNameBytes];
    char colours[kMaxLights][kElementNameBytes];
    char profiles[kMaxLights][kElementNameBytes];
    char lcsFromOs[kMaxLights][kElementNameBytes];
};

const LightElementNames& lightElementNames() {
    static LightElementNames names;
    static bool formatted = false;
    if (!formatted) {
        for (int i = 0; i < kMaxLights; ++i) {
            formatElementName("lightPositions", 14, i, names.positions[i]);
            formatElementName("lightColors", 11, i, names.colours[i]);
            formatElementName("lightProfiles", 13, i, names.profiles[i]);
            formatElementName("lcs_from_os", 11, i, names.lcsFromOs[i]);
        }
        formatted = true;
    }
    return names;
}

}  // namespace

namespace {

// The layer the shaders read light `index`'s map from; -1 (unshadowed) without one.
float shadowLayer(const LightSet& set, int32_t index) {
    // With 4 layers, light 3 reads layer 3 and light 4 gets -1.
    return set.shadowMaps.texture.valid() && index < set.shadowMaps.layers ? static_cast<float>(index) : -1.0f;
}

// Element `slot` of the light arrays: light `index` of the set with its clip space from the
// object's space.
void addLightElement(UniformList& list, const LightElementNames& names, int32_t slot, const LightSet& set,
                     int32_t index, const Mat4& lcs_from_os) {
    const Light& light = set.lights[index];
    // w = 1 marks a positional light: the shaders take position - w * surface point.
    list.add(makeUniform4f(names.positions[slot], light.position.x, light.position.y, light.position.z, 1.0f));
    list.add(makeUniform3f(names.colours[slot], light.colour.x, light.colour.y, light.colour.z));
    // The layer follows the light's index in the set, not its slot: if light 5 is the first one
    // selected, it fills slot 0 but still reads the map in layer 5.
    list.add(makeUniform4f(names.profiles[slot], static_cast<float>(light.profile),
                           scalar::cosf(light.coneAngle * 0.5f), light.frontDistance, shadowLayer(set, index)));
    list.add(makeUniformMat4(names.lcsFromOs[slot], lcs_from_os));
}

// Bounds the loops to the kMaxLights entries that the names, lcs_from_ws and a selection have room
// for.
int32_t shaderLightCount(const LightSet& set) { return set.count < kMaxLights ? set.count : kMaxLights; }

}  // namespace

// A full set of 16 lights appends 16 * 4 + 3 = 67 uniforms, out of the list's capacity of 84.
void setLightUniforms(UniformList& list, const LightSet& set, const Mat4& ws_from_os) {
    const LightElementNames& names = lightElementNames();
    list.add(makeUniformInt("numberOfLights", set.count));
    list.add(makeUniform3f("ambientLight", set.ambient.x, set.ambient.y, set.ambient.z));
    for (int32_t i = 0; i < shaderLightCount(set); ++i)
        addLightElement(list, names, i, set, i, set.lcs_from_ws[i] * ws_from_os);
    list.add(makeUniformTexture("shadowMaps", set.shadowMaps.texture));
}

void selectLights(const LightSet& set, const Mat4& ws_from_os, const Vec3& boxMin, const Vec3& boxMax,
                  LightSelection& selection) {
    selection.count = 0;
    for (int32_t i = 0; i < shaderLightCount(set); ++i) {
        const Light& light = set.lights[i];
        if (isZero(light.colour)) continue;
        // Read right to left: object to world, then world to the light's clip space. The product
        // is stored below, so the shader receives the very matrix the box was tested with.
        const Mat4 lcs_from_os = set.lcs_from_ws[i] * ws_from_os;
        if (!canLightReachBox(light, lcs_from_os, boxMin, boxMax)) continue;
        selection.indices[selection.count] = i;
        selection.lcs_from_os[selection.count] = lcs_from_os;
        ++selection.count;
    }
}

void setLightUniforms(UniformList& list, const LightSet& set, const LightSelection& selection) {
    const LightElementNames& names = lightElementNames();
    list.add(makeUniformInt("numberOfLights", selection.count));
    list.add(makeUniform3f("ambientLight", set.ambient.x, set.ambient.y, set.ambient.z));
    for (int32_t k = 0; k < selection.count; ++k)
        addLightElement(list, names, k, set, selection.indices[k], selection.lcs_from_os[k]);
    list.add(makeUniformTexture("shadowMaps", set.shadowMaps.texture));
}

// Sends only colour and density; the medium's two scattering fields are not part of these
// uniforms.
void addMediumUniforms(UniformList& list, const Medium& medium) {
    list.add(makeUniform3f("mediumColor", medium.colour.x, medium.colour.y, medium.colour.z));
    list.add(makeUniform1f("mediumDensity", medium.density));
}

}  // namespace velorin
