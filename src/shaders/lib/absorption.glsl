#ifndef LIB_ABSORPTION_GLSL
#define LIB_ABSORPTION_GLSL
// Fog transmittance and the light falloff that goes with it.

// Beer-Lambert transmittance with a per-unit-distance colour: c^d per channel, none for d <= 0.
vec3 getDistanceAbsorption(vec3 c, float d) {
    if (d <= 0.0) return vec3(1.0);
    return pow(c, vec3(d));
}

// Light arriving over distance dist: softened inverse-square falloff times fog absorption.
vec3 getLightIntensity(vec3 lightColor, float dist, vec3 mediumColor, float mediumDensity) {
    return lightColor * (1.0 / (1.0 + dist * dist)) *
           getDistanceAbsorption(mediumColor, mediumDensity * dist);
}

#endif
