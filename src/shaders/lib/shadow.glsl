#ifndef LIB_SHADOW_GLSL
#define LIB_SHADOW_GLSL
// Shadow-map lookups in the layers of one array texture. The moment maps have no mip levels, so
// explicit level 0 reads the same texels a plain lookup would, and stays defined inside the
// per-light branches. A light without a layer (-1) is unshadowed.
#include "lib/common.glsl"

// Chebyshev upper bound on the lit fraction (Donnelly & Lauritzen 2006, variance shadow maps);
// the 0.3 cut trims light bleeding.
float ChebyshevUpperBound(vec2 m, float t) {
    float lit = t <= m.x ? 1.0 : 0.0;
    float variance = max(m.y - m.x * m.x, 0.000001);
    float d = t - m.x;
    float pmax = linstep(0.3, 1.0, variance / (variance + d * d));
    return max(lit, pmax);
}

// Window-space coordinates of a light-clip-space point.
vec3 getShadowCoord(vec4 p) {
    return (p.xyz / p.w) * 0.5 + 0.5;
}

// True when the light has a map and the point lies in front of it and inside its square view.
bool isInsideLightView(float layer, vec4 p, vec3 coord) {
    return layer >= 0.0 && p.w > 0.0 && coord.x >= 0.0 && coord.x <= 1.0 && coord.y >= 0.0 && coord.y <= 1.0;
}

// Soft visibility from blurred depth moments; outside the light's view counts as lit.
float getVSMAttenuation(sampler2DArray shadowMaps, float layer, vec4 p) {
    vec3 coord = getShadowCoord(p);
    if (!isInsideLightView(layer, p, coord)) return 1.0;
    vec2 moments = textureLod(shadowMaps, vec3(coord.xy, layer), 0.0).xy;
    return ChebyshevUpperBound(moments, coord.z);
}

float getLightVisibility(sampler2DArray shadowMaps, float layer, vec4 p) {
    return getVSMAttenuation(shadowMaps, layer, p);
}

// Hard visibility on the first moment only, for the scattering march.
float getShadowAttenuation(sampler2DArray shadowMaps, float layer, vec4 p) {
    vec3 coord = getShadowCoord(p);
    if (!isInsideLightView(layer, p, coord)) return 1.0;
    return textureLod(shadowMaps, vec3(coord.xy, layer), 0.0).x >= coord.z ? 1.0 : 0.0;
}

#endif
