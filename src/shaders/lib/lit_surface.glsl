#ifndef LIB_LIT_SURFACE_GLSL
#define LIB_LIT_SURFACE_GLSL
// The lit surface fragment stage. The variant sources only choose where each material parameter
// comes from, by defining before the include:
//   MAT_DIFFUSE_TEXTURE     "diffuseColor" is a texture (rgb)
//   MAT_ROUGHNESS_TEXTURE   "roughness" is a texture (r)
//   MAT_NORMAL_MAP          "normal" texture (rgb normal, a height) and "parallaxScale"
//   MAT_AMBIENT_OCCLUSION   "ambientOcclusion" texture (r)
//   MAT_EMISSION_CONSTANT   "emissiveLuminance" vec3
//   MAT_EMISSION_TEXTURE    "emissiveLuminance" texture (rgb)
//   MAT_TEXCOORDS           the variant reads texture coordinates (otherwise uv = 0)
#include "lib/common.glsl"
#include "lib/absorption.glsl"
#include "lib/brdf.glsl"
#include "lib/light_profiles.glsl"
#include "lib/light_uniforms.glsl"
#include "lib/shadow.glsl"
#ifdef MAT_NORMAL_MAP
#include "lib/parallax.glsl"
#endif

#ifdef MAT_TEXCOORDS
in vec2 texCoord;
#endif
in vec3 normal_iws;
#ifdef MAT_NORMAL_MAP
in vec3 tangent_iws;
#endif
in vec3 view_iws;
in vec3 position_os;
in vec4 position_vs;
in vec4 position_ws;

uniform float time;  // scene time in seconds

#ifdef MAT_DIFFUSE_TEXTURE
uniform sampler2D diffuseColor;
#else
uniform vec3 diffuseColor;
#endif
#ifdef MAT_ROUGHNESS_TEXTURE
uniform sampler2D roughness;
#else
uniform float roughness;
#endif
uniform vec3 specularColor;
#ifdef MAT_NORMAL_MAP
uniform sampler2D normal;
uniform float parallaxScale;
#endif
#ifdef MAT_AMBIENT_OCCLUSION
uniform sampler2D ambientOcclusion;
#endif
#ifdef MAT_EMISSION_TEXTURE
uniform sampler2D emissiveLuminance;
#elif defined(MAT_EMISSION_CONSTANT)
uniform vec3 emissiveLuminance;
#endif

layout(location = 0) out vec3 fragmentColor;

struct shadingSurface {
    vec2 uv;
    vec3 N;
};

shadingSurface computeShadingSurface(vec3 V) {
    shadingSurface s;
    vec3 Ng = normalize(normal_iws);
#ifdef MAT_NORMAL_MAP
    vec3 T = normalize(tangent_iws);
    vec3 B = normalize(cross(Ng, T));
    mat3 W = mat3(T, B, Ng);
    vec3 V_ts = vec3(dot(V, T), dot(V, B), dot(V, Ng));
    s.uv = getUVLinearSearch(normal, texCoord, V_ts, parallaxScale);
    s.N = W * normalize(texture(normal, s.uv).xyz * 2.0 - 1.0);
#else
#ifdef MAT_TEXCOORDS
    s.uv = texCoord;
#else
    s.uv = vec2(0.0);
#endif
    s.N = Ng;
#endif
    return s;
}

vec3 getAlbedo(vec2 uv) {
#ifdef MAT_DIFFUSE_TEXTURE
    return texture(diffuseColor, uv).rgb;
#else
    return diffuseColor;
#endif
}

float getRoughness(vec2 uv) {
#ifdef MAT_ROUGHNESS_TEXTURE
    return texture(roughness, uv).r;
#else
    return roughness;
#endif
}

vec3 getEmission(vec2 uv) {
#ifdef MAT_EMISSION_TEXTURE
    return texture(emissiveLuminance, uv).rgb;
#elif defined(MAT_EMISSION_CONSTANT)
    return emissiveLuminance;
#else
    return vec3(0.0);
#endif
}

void main() {
    vec3 V = normalize(view_iws);
    shadingSurface surface = computeShadingSurface(V);
    vec2 uv = surface.uv;
    vec3 N = surface.N;

    vec3 albedo = getAlbedo(uv);
    float rough = getRoughness(uv);
    vec3 f0 = specularColor;

    // Emission goes in before the lights so that the fog towards the eye dims it too.
    vec3 color = getEmission(uv);
#ifdef MAT_AMBIENT_OCCLUSION
    float ao = texture(ambientOcclusion, uv).r;
#endif

    // Tested at the bottom: a software rasteriser that masks lanes instead of branching runs a
    // top-tested loop's body once more, masked off, before it sees every lane has left.
    int lightCount = min(numberOfLights, MAX_LIGHTS);
    vec3 log2Medium = log2(mediumColor);
    int i = 0;
    if (lightCount > 0) do {
        // A black light adds nothing. The shadow pass skips it, so its light-space matrix may never
        // have been written; through an all-zero matrix its profile would be 0 / 0, and NaN times
        // a black colour is still NaN.
        if (lightColors[i] == vec3(0.0)) continue;
        vec4 position_lcs = lcs_from_os[i] * vec4(position_os, 1.0);
        float visibility = getLightVisibility(shadowMaps, lightProfiles[i].w, position_lcs);
        vec3 lightVec = lightPositions[i].xyz - lightPositions[i].w * position_ws.xyz;
        float Ldist = length(lightVec);
        vec3 lightIntensity = visibility * getLightProfile(position_lcs, lightProfiles[i], time) *
                              getLightIntensityLog2(lightColors[i], Ldist, log2Medium, mediumDensity);
        vec3 L = lightVec / max(0.0001, Ldist);
        vec3 reflectance = f(V, L, N, albedo, f0, rough);
#ifdef MAT_AMBIENT_OCCLUSION
        // Occlusion matters most where light and eye look the same way into a crevice.
        reflectance *= mix(1.0, ao, clamp(dot(L, V), 0.0, 1.0));
#endif
        color += PI * lightIntensity * reflectance;
    } while (++i < lightCount);

    color *= getDistanceAbsorptionLog2(log2Medium, mediumDensity * abs(position_vs.z / position_vs.w));
    fragmentColor = color;
}

#endif
