#ifndef LIB_LIGHT_PROFILES_GLSL
#define LIB_LIGHT_PROFILES_GLSL
// Shapes of the spot lights, evaluated in each light's clip space (p = position in light clip
// space, prof = (profile id, cos of half cone, front distance, shadow-map layer)).
#include "lib/common.glsl"

// The profiles a program handles, one bit each: 1 none, 2 cone, 4 projector (and any id not
// listed), 8 caustic, 16 street light, 32 parking light. A program built for fewer leaves the other
// shapes out of its dispatch: a software rasteriser evaluates every branch of it for every light.
#ifndef LIGHT_PROFILES
#define LIGHT_PROFILES 63
#endif

// Nothing closer than the front distance along the light axis, then a linear fade-in; with an
// infinite projection p.w - p.z is twice the near distance.
float getLightFront(vec4 p, vec4 prof) {
    return clamp((p.w - prof.z) / max(1e-8, 2.0 * prof.z / (p.w - p.z) - 1.0), 0.0, 1.0);
}

// Plain disc with a soft rim over the outer 20 % of the squared radius.
float getLightCone(float d2, float front) {
    return front * (1.0 - smoothstep(0.8, 1.0, d2));
}

// Cosine lobe; a faint glow survives in front of the lamp head.
float getParkingLightShape(float d2, float front) {
    float shape = d2 >= 1.0 ? 0.0 : 2.0 * cos(sqrt(d2) * PI / 2.0);
    return mix(0.005, 1.0, front) * shape;
}

// Bright pool with a splash at the centre and the dark band cast by the lamp's own arm along x.
float getStreetLightShape(vec2 coord, float d2, float front) {
    float shape = 0.0;
    if (d2 < 1.0) {
        float d = sqrt(d2);
        float outer = cos(d * PI / 2.0);
        float mainLobe = cos(clamp(1.3 * d, 0.0, 1.0) * PI / 2.0);
        float r = 10.0 * d2;
        float splash = 1.5 / (1.0 + r * r * r * r);
        float x2 = coord.x * coord.x;
        float splitStart = mix(0.02, 0.0, x2);
        float splitEnd = mix(0.1, 4.0, x2);
        float split = smoothstep(splitStart, splitEnd, abs(coord.y));
        shape = mix(mix(mainLobe, splash, 0.4) * split, outer, 0.25);
    }
    return mix(0.07, 1.0, front) * shape;
}

// Animated water-caustic pattern: one trigonometric domain warp, bright along the lines where
// either reciprocal blows up.
float getCaustic(vec2 coord, float front, float time) {
    vec2 uv = 20.0 * coord;
    float t = 1.5 * time;
    vec2 q = uv + vec2(cos(t - uv.x) + sin(t + uv.y), sin(t - uv.y) + cos(t + uv.x));
    float c = 1.0 / length(vec2(1.0 / sin(q.x + t), 1.0 / cos(q.y + t)));
    return front * mix(1.5, 0.2, smoothstep(0.0, 1.0, c));
}

// Projector: hot ring just inside a quarter of the squared radius, dim halo outside it.
float getLightProjector(float d2, float front) {
    float e = clamp(d2, 0.0, 0.25) / 0.25;
    e *= e;
    e *= e;
    e *= e;
    float inner = mix(1.0, 4.0, e);
    float outer = mix(0.01, 0.25, 1.0 - smoothstep(0.5, 1.0, d2));
    return front * mix(outer, inner, 1.0 - smoothstep(0.2, 0.3, d2));
}

// Dispatch on the profile id: -1 none, 0 cone, 4 parking, 3 street, 2 caustic, else projector.
// A profile the program was not built for is dark.
float getLightProfile(vec4 p, vec4 prof, float time) {
#if (LIGHT_PROFILES & 1) != 0
    if (prof.x == -1.0) return 1.0;
#endif
    vec2 coord = p.xy / p.w;
    float d2 = dot(coord, coord);
    float front = getLightFront(p, prof);
#if (LIGHT_PROFILES & 2) != 0
    if (prof.x == 0.0) return getLightCone(d2, front);
#endif
#if (LIGHT_PROFILES & 32) != 0
    if (prof.x == 4.0) return getParkingLightShape(d2, front);
#endif
#if (LIGHT_PROFILES & 16) != 0
    if (prof.x == 3.0) return getStreetLightShape(coord, d2, front);
#endif
#if (LIGHT_PROFILES & 8) != 0
    if (prof.x == 2.0) return getCaustic(coord, front, time);
#endif
#if (LIGHT_PROFILES & 4) != 0
    return getLightProjector(d2, front);
#else
    return 0.0;
#endif
}

#endif
