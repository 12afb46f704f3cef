#ifndef LIB_BRDF_GLSL
#define LIB_BRDF_GLSL
// Microfacet BRDF: Hammon's GGX diffuse plus a Cook-Torrance GGX specular lobe.
#include "lib/common.glsl"

struct CommonFactors {
    vec3 NcrossH;
    float NdotH;
    float NdotL;
    float NdotV;
    float VdotH;
    float VdotL;
};

CommonFactors computeCommonFactors(vec3 V, vec3 L, vec3 N) {
    // Light exactly opposite the eye leaves no half vector; H = 0 there instead of NaN, which
    // would otherwise poison the pixel (the cosine factors already make its contribution 0).
    vec3 sum = L + V;
    float sumLength2 = dot(sum, sum);
    vec3 H = sumLength2 > 0.0 ? sum * inversesqrt(sumLength2) : vec3(0.0);
    CommonFactors c;
    c.NcrossH = cross(N, H);
    c.NdotH = clamp(dot(N, H), 0.0, 1.0);
    c.NdotL = clamp(dot(N, L), 0.0, 1.0);
    c.NdotV = clamp(dot(N, V), 0.0, 1.0);
    c.VdotH = clamp(dot(V, H), 0.0, 1.0);
    c.VdotL = clamp(dot(V, L), -1.0, 1.0);
    return c;
}

// Hammon 2017, "PBR Diffuse Lighting for GGX+Smith Microsurfaces" (GDC): fitted single + multi bounce.
vec3 BRDF_d_Hammon(CommonFactors c, vec3 albedo, float alpha) {
    float facing = 0.5 * c.VdotL + 0.5;
    float smoother = 1.05 * (1.0 - pow(1.0 - c.NdotL, 5.0)) * (1.0 - pow(1.0 - c.NdotV, 5.0));
    float rougher = facing * (0.9 - 0.4 * facing) * (0.5 / max(0.1, c.NdotH) + 1.0);
    float singleBounce = mix(smoother, rougher, alpha) / PI;
    float secondBounce = 0.1159 * alpha;
    return albedo * (singleBounce + albedo * secondBounce) * c.NdotL;
}

// Trowbridge & Reitz 1975 / GGX (Walter et al. 2007) distribution, written with |N x H|^2 in place
// of 1 - (N.H)^2 for precision near N.H = 1.
float NDF_TrowbridgeReitz(CommonFactors c, float alpha) {
    float a2 = alpha * alpha;
    float dist = dot(c.NcrossH, c.NcrossH) * (1.0 - a2) + a2;
    return a2 / (PI * dist * dist);
}

// Separable Smith shadowing-masking, GGX G1 per direction (Walter et al. 2007), with k = alpha.
float GSF_Smith_GGX(CommonFactors c, float k) {
    float gl = 2.0 * c.NdotL / max(1e-8, c.NdotL + sqrt(c.NdotL * c.NdotL * (1.0 - k) + k));
    float gv = 2.0 * c.NdotV / max(1e-8, c.NdotV + sqrt(c.NdotV * c.NdotV * (1.0 - k) + k));
    return gl * gv;
}

// Schlick 1994 Fresnel approximation, per colour channel.
vec3 F_Schlick_trichromatic(CommonFactors c, vec3 f0) {
    float s = pow(1.0 - c.VdotH, 5.0);
    return s + f0 * (1.0 - s);
}

// Cook-Torrance 1982 microfacet specular: D G F / (4 N.V N.L), times the cosine.
vec3 BRDF_s_CookTorrance(CommonFactors c, vec3 f0, float roughness) {
    float alpha = roughness * roughness;
    float D = NDF_TrowbridgeReitz(c, alpha);
    float G = GSF_Smith_GGX(c, alpha);
    vec3 F = F_Schlick_trichromatic(c, f0);
    return D * G * F * 0.25 / max(1e-8, c.NdotV * c.NdotL) * c.NdotL;
}

// Full reflectance towards V of light from L, cosine factor included.
vec3 f(vec3 V, vec3 L, vec3 N, vec3 albedo, vec3 f0, float roughness) {
    CommonFactors c = computeCommonFactors(V, L, N);
    float alpha = roughness * roughness;
    return BRDF_d_Hammon(c, albedo, alpha) + BRDF_s_CookTorrance(c, f0, roughness);
}

#endif
