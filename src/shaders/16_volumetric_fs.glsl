#version 460
// Light scattered towards the eye by the fog: for each light, a ray march from the eye to the
// visible surface through the light's cone, at half resolution.
#include "lib/common.glsl"
#include "lib/absorption.glsl"
#include "lib/light_profiles.glsl"
#include "lib/light_uniforms.glsl"
#include "lib/shadow.glsl"
#include "lib/phase.glsl"
#include "lib/cone.glsl"

in vec2 texCoord;

uniform vec2 resolution;
uniform mat4 vs_from_ws;
uniform mat4 ws_from_cs;
uniform float time;  // scene time in seconds
uniform sampler2D depthMap;
uniform sampler2D randomTexture;  // 256 x 256, read texel by texel
uniform float forwardScatteringStrength;
uniform float scatteringIntensity;
uniform int marchingSteps;

layout(location = 0) out vec3 fragmentColor;

// Per-pixel jitter of the march start from the random texture.
float hashTex21(vec2 uv) {
    ivec2 texel = ivec2(255.0 * resolution * uv) & 255;
    return texelFetch(randomTexture, texel, 0).r;
}

vec3 march(vec3 start, vec3 end, float offset) {
    Ray ray;
    ray.o = start;
    ray.d = normalize(end - start);
    float maxt = dot(ray.d, end - start);
    vec3 color = vec3(0.0);
    int lightCount = min(numberOfLights, MAX_LIGHTS);
    float steps = float(marchingSteps);
    vec3 log2Medium = log2(mediumColor);

    // Both loops test at the bottom: a software rasteriser that masks lanes instead of branching
    // runs a top-tested body once more, masked off, before it sees every lane has left.
    int i = 0;
    if (lightCount > 0) do {
        if (lightColors[i] == vec3(0.0)) continue;

        Cone cone;
        // Row 2 of the light's clip matrix is its clip-space z, pointing along its view.
        cone.v = normalize(vec3(lcs_from_os[i][0][2], lcs_from_os[i][1][2], lcs_from_os[i][2][2]));
        cone.c = lightPositions[i].xyz;
        cone.cosa = lightProfiles[i].y;

        vec2 hit = vec2(0.0, maxt);
        if (lightProfiles[i].y > 0.0) {
            if (!intersectCone(ray, cone, hit)) continue;
        }
        float startt = min(max(0.0, min(hit.x, hit.y)), maxt);
        float endt = min(max(hit.x, hit.y), maxt);
        endt = min(endt, startt + 80.0);
        if (endt <= startt) continue;

        vec4 S = lcs_from_os[i] * vec4(ray.o + ray.d * startt, 1.0);
        vec4 E = lcs_from_os[i] * vec4(ray.o + ray.d * endt, 1.0);
        float stepWeight = (endt - startt) / steps;

        // From the far end towards the eye; the jitter shifts every sample by the same fraction.
        // An integer counter bounds the loop: a float counter stops advancing once it is large.
        int k = 0;
        if (marchingSteps > 0) do {
            float j = offset + float(k);
            if (!(j < steps)) break;
            float x = j / steps;
            float s = mix(endt, startt, x);
            vec3 position = ray.o + ray.d * s;
            vec4 p = mix(E, S, x);
            float visibility = getShadowAttenuation(shadowMaps, lightProfiles[i].w, p);
            vec3 lightVec = cone.c - position;
            float Ldist = length(lightVec);
            vec3 intensity = stepWeight * visibility * getLightProfile(p, lightProfiles[i], time) *
                             getLightIntensityLog2(lightColors[i], Ldist, log2Medium, mediumDensity);
            vec3 L = lightVec / max(0.0001, Ldist);
            if (intensity != vec3(0.0)) {
                color += intensity * HenyeyGreenstein(dot(L, ray.d), forwardScatteringStrength) *
                         getDistanceAbsorptionLog2(log2Medium, mediumDensity * s);
            }
        } while (++k < marchingSteps);
    } while (++i < lightCount);
    return color;
}

void main() {
    float z = min(1.0 - 1e-6, texture(depthMap, texCoord).x);
    vec2 ndc = 2.0 * texCoord - 1.0;
    vec4 nearPoint = ws_from_cs * vec4(ndc, -1.0, 1.0);
    vec4 farPoint = ws_from_cs * vec4(ndc, 2.0 * z - 1.0, 1.0);
    float h = hashTex21(texCoord);
    fragmentColor = scatteringIntensity * march(nearPoint.xyz / nearPoint.w, farPoint.xyz / farPoint.w, h);
}
