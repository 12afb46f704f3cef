#ifndef LIB_COMMON_GLSL
#define LIB_COMMON_GLSL
// Constants every lit, shadow and scattering source agrees on. MAX_LIGHTS is not here: the build
// defines it in every source, from kMaxLights, right after the #version line.

const float PI = acos(-1.0);

// Linear ramp from 0 at a to 1 at b, clamped.
float linstep(float a, float b, float v) {
    return clamp((v - a) / (b - a), 0.0, 1.0);
}

#endif
