#ifndef LIB_DEPTH_READ_GLSL
#define LIB_DEPTH_READ_GLSL
#include "lib/common.glsl"

// Window depth at uv through a bilinear filter. The half-size passes read the full-size depth at
// the corner of four texels, so the filter's mean of the four, not any one of them, decides where
// a ray in the fog ends beside a small near object such as a lamp head. OpenGL ES filters no depth
// texture (the browser reads depth from the nearest texel), so there the four texels are mixed here
// with the weights and clamped edges of the desktop's filter.
float readDepth(sampler2D depthMap, vec2 uv) {
#ifdef GL_ES
    vec2 t = uv * vec2(textureSize(depthMap, 0)) - 0.5;
    vec2 base = floor(t);
    vec2 f = t - base;
    ivec2 p = ivec2(base);
    float d00 = texelClamped(depthMap, p).x;
    float d10 = texelClamped(depthMap, p + ivec2(1, 0)).x;
    float d01 = texelClamped(depthMap, p + ivec2(0, 1)).x;
    float d11 = texelClamped(depthMap, p + ivec2(1, 1)).x;
    return mix(mix(d00, d10, f.x), mix(d01, d11, f.x), f.y);
#else
    return texture(depthMap, uv).x;
#endif
}

#endif
