#ifndef LIB_PHASE_GLSL
#define LIB_PHASE_GLSL
// Henyey & Greenstein 1941 phase function, scaled by 0.25 instead of 1/(4 pi) so that
// scatteringIntensity carries the overall gain.
float HenyeyGreenstein(float cosTheta, float g) {
    float g2 = g * g;
    return 0.25 * (1.0 - g2) / pow(1.0 + g2 - 2.0 * g * cosTheta, 1.5);
}

#endif
