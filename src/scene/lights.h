#pragma once

// Spot lights, the per-frame light set and the fog medium, and the uniforms they become.
//
// Usage (each scene update, after placing its lights; main thread):
//
//   Light lights[6];                         // scene-owned, rebuilt every frame
//   lights[i] = Light{position, rotation, Vec3{15, 15, 15}, 2.617994f, 0.0f, kProfileStreetLight};
//   lightSet.ambient = Vec3{};
//   lightSet.shadowMaps = shadowMaps.maps;      // once, at build
//   lightSet.init(6, lights);                // scales each colour by its cone: once per frame
//
//   Medium medium{Vec3{v.x, v.y, v.z}, v.w * v.w, 0.007f, 0.75f};
//
// The draw list adds setLightUniforms per drawn object; the scattering pass calls it with the
// identity matrix. lcs_from_ws is written by the shadow pass (shadow_maps.h).

#include <cstdint>

#include "math/mat4.h"
#include "math/quat.h"
#include "math/vec.h"
#include "render/handles.h"

namespace velorin {

struct UniformList;

constexpr int32_t kMaxLights = 16;
constexpr float kLightConeLimit = 3.1415927f;  // cones at or above this cast no shadow

// Light shapes evaluated by the lit shaders; any id not listed here is a projector.
enum LightProfile : int32_t {
    kProfileNone = -1,  // full intensity everywhere, no front fade
    kProfileCone = 0,
    kProfileProjector = 1,
    kProfileCaustic = 2,
    kProfileStreetLight = 3,
    kProfileParkingLight = 4,
};

// The bit of a profile in a program's profile set (LIGHT_PROFILES in the lit and scattering
// sources): a program evaluates only the shapes of its set.
constexpr uint32_t lightProfileBit(int32_t profile) {
    switch (profile) {
    case kProfileNone:
        return 1u;
    case kProfileCone:
        return 2u;
    case kProfileCaustic:
        return 8u;
    case kProfileStreetLight:
        return 16u;
    case kProfileParkingLight:
        return 32u;
    default:
        return 4u;  // a projector
    }
}
constexpr uint32_t kAllLightProfiles = 63u;

struct Light {
    Vec3 position;
    Quat rotation;               // shines along the view direction of a camera with this pose (-Z)
    Vec3 colour;                 // linear; LightSet::init scales it by the cone normalisation
    float coneAngle = 0.0f;      // full opening angle, radians
    float frontDistance = 0.0f;  // no light closer than this along the axis; 0 disables the fade
    int32_t profile = kProfileCone;
};

// 2 / (1 - cos(coneAngle / 2)): brightens narrow cones so that equal colours carry equal power.
float coneNormalisation(float coneAngle);

// The unit direction a light shines along: its rotation applied to -Z.
Vec3 lightDirection(const Light& light);

// The shadow maps of a light set: one 2D array texture, the map of light i in layer i. A light
// without a layer (i >= layers, or no texture) is unshadowed.
struct ShadowMapArray {
    TextureHandle texture;
    int32_t layers = 0;
};

struct LightSet {
    int32_t count = 0;
    Vec3 ambient;  // sent as "ambientLight"; no shader uses it
    Light* lights = nullptr;
    ShadowMapArray shadowMaps;          // moment maps, or none
    Mat4 lcs_from_ws[kMaxLights] = {};  // written by the shadow pass for lights that render a map

    // Stores the array and multiplies each light's colour by coneNormalisation. Call once per
    // frame after the lights were rebuilt: it scales in place.
    void init(int32_t lightCount, Light* lightArray);
};

// Night fog: light crossing distance d is multiplied by colour^(density d).
struct Medium {
    Vec3 colour;
    float density = 0.0f;
    float scatteringIntensity = 0.0f;
    float forwardScatteringStrength = 0.0f;
};

// The lights one draw is given, in the set's order: indices into the set and, for each, the
// light's clip space from the object's space.
struct LightSelection {
    int32_t count = 0;
    int32_t indices[kMaxLights] = {};
    Mat4 lcs_from_os[kMaxLights] = {};
};

// Selects the lights of `set` that can add light to an object with this object-space box: not
// black (the shaders skip those) and not ruled out by canLightReachBox (light_reach.h).
void selectLights(const LightSet& set, const Mat4& ws_from_os, const Vec3& boxMin, const Vec3& boxMax,
                  LightSelection& selection);

// Appends "numberOfLights", "ambientLight", then per light "lightPositions[i]", "lightColors[i]",
// "lightProfiles[i]" (its w the light's shadow-map layer, -1 for none), "lcs_from_os[i]"
// (= lcs_from_ws[i] * ws_from_os), and last the "shadowMaps" texture. That one is sent even when
// the set has none, so that the array sampler never shares a texture unit with a 2D one.
// Element names are formatted once per run.
void setLightUniforms(UniformList& list, const LightSet& set, const Mat4& ws_from_os);
// The same for the selected lights only: element k is light indices[k] with that light's layer,
// "numberOfLights" the selection's count.
void setLightUniforms(UniformList& list, const LightSet& set, const LightSelection& selection);

// Appends "mediumColor" and "mediumDensity".
void addMediumUniforms(UniformList& list, const Medium& medium);

}  // namespace velorin
