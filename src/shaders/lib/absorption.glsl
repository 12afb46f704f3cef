#ifndef LIB_ABSORPTION_GLSL
#define LIB_ABSORPTION_GLSL
// Fog transmittance and the light falloff that goes with it.

// Beer-Lambert transmittance with a per-unit-distance colour: c^d per channel, none for d <= 0.
// Written as exp2(d log2(c)), which is how pow is evaluated, so that loops can take log2(c) once
// (the ...Log2 forms below) with the same result.
vec3 getDistanceAbsorptionLog2(vec3 log2Colour, float d) {
    if (d <= 0.0) return vec3(1.0);
    return exp2(log2Colour * d);
}

vec3 getDistanceAbsorption(vec3 c, float d) {
    return getDistanceAbsorptionLog2(log2(c), d);
}

// Light arriving over distance dist: softened inverse-square falloff times fog absorption.
vec3 getLightIntensityLog2(vec3 lightColor, float dist, vec3 log2MediumColor, float mediumDensity) {
    return lightColor * (1.0 / (1.0 + dist * dist)) *
           getDistanceAbsorptionLog2(log2MediumColor, mediumDensity * dist);
}

vec3 getLightIntensity(vec3 lightColor, float dist, vec3 mediumColor, float mediumDensity) {
    return getLightIntensityLog2(lightColor, dist, log2(mediumColor), mediumDensity);
}

#endif
