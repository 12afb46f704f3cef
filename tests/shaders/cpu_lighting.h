/*
 * Computes the light reflected at one surface point for one light, as a diffuse part plus a
 * microfacet specular part. cpuBrdf uses the small vector and scalar helpers to get the half
 * vector and clamped cosines, derives each term from them, and returns the terms next to the total
 * so that they can be compared one by one. V, L and N must have unit length, because only the half
 * vector is normalised here.
 */
#pragma once

// CPU evaluations of the lighting formulas, written independently of the GLSL, for comparing
// the GPU results with.
#include <algorithm>
#include <cmath>

namespace velorin {

namespace cpu {

constexpr float kPi = 3.14159265358979f;

struct V3 {
    float x, y, z;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline V3 normalized(V3 a) { return a * (1.0f / std::sqrt(dot(a, a))); }
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float mixf(float a, float b, float t) { return a + (b - a) * t; }
inline float smoothstepf(float a, float b, float x) {
    float t = clampf((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
inline float pow5(float x) { return x * x * x * x * x; }

struct BrdfTerms {
    float D, G, F, diffuse;  // F and diffuse for a grey f0 / the red albedo channel
    V3 total;
};

inline BrdfTerms cpuBrdf(V3 V, V3 L, V3 N, V3 albedo, float f0, float roughness) {
    V3 sum = L + V;
    V3 H = dot(sum, sum) > 0 ? normalized(sum) : V3{0, 0, 0};  // light opposite the eye
    V3 NxH = cross(N, H);
    float NdotH = clampf(dot(N, H), 0, 1), NdotL = clampf(dot(N, L), 0, 1);
    float NdotV = clampf(dot(N, V), 0, 1), VdotH = clampf(dot(V, H), 0, 1);
    float VdotL = clampf(dot(V, L), -1, 1);
    float alpha = roughness * roughness;

    float facing = 0.5f * VdotL + 0.5f;
    float smoother = 1.05f * (1 - pow5(1 - NdotL)) * (1 - pow5(1 - NdotV));
    float rougher = facing * (0.9f - 0.4f * facing) * (0.5f / std::max(0.1f, NdotH) + 1);
    float single = mixf(smoother, rougher, alpha) / kPi;
    float second = 0.1159f * alpha;
    auto diffuse = [&](float a) { return a * (single + a * second) * NdotL; };

    float a2 = alpha * alpha;
    // For unit vectors the squared cross product is 1 - NdotH², so this equals NdotH² * (a2 - 1) +
    // 1 without subtracting nearly equal numbers close to the highlight. At roughness 1, dist is 1
    // and D is 1 / pi.
    float dist = dot(NxH, NxH) * (1 - a2) + a2;
    float D = a2 / (kPi * dist * dist);
    auto g1 = [&](float x) { return 2 * x / std::max(1e-8f, x + std::sqrt(x * x * (1 - alpha) + alpha)); };
    float G = g1(NdotL) * g1(NdotV);
    float s = pow5(1 - VdotH);
    float F = s + f0 * (1 - s);
    // The floor avoids 0 / 0 at grazing angles. Specular and diffuse both already include NdotL,
    // so a caller must not multiply total by it again.
    float specular = D * G * F * 0.25f / std::max(1e-8f, NdotV * NdotL) * NdotL;
    return {D,
            G,
            F,
            diffuse(albedo.x),
            {diffuse(albedo.x) + specular, diffuse(albedo.y) + specular, diffuse(albedo.z) + specular}};
}

}  // namespace cpu

}  // namespace velorin
