#ifndef LIB_COMMON_GLSL
#define LIB_COMMON_GLSL
// Constants and small helpers the sources share. MAX_LIGHTS is not here: the build defines it in
// every source, from kMaxLights, right after the #version line.

const float PI = acos(-1.0);

// Linear ramp from 0 at a to 1 at b, clamped.
float linstep(float a, float b, float v) {
    return clamp((v - a) / (b - a), 0.0, 1.0);
}

// One texel, with coordinates past the edge clamped to it as the render targets' sampler does.
vec4 texelClamped(sampler2D image, ivec2 p) {
    return texelFetch(image, clamp(p, ivec2(0), textureSize(image, 0) - 1), 0);
}

#endif
