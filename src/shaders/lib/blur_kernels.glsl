#ifndef LIB_BLUR_KERNELS_GLSL
#define LIB_BLUR_KERNELS_GLSL
// Small image-space filter kernels shared by the blur passes.
#include "lib/common.glsl"

// 9-tap Gaussian approximated by binomial coefficients (924, 792, 495, 220, 66) / 4070.
const float kGaussianWeights[5] =
    float[5](0.2270270270, 0.1945945946, 0.1216216216, 0.0540540541, 0.0162162162);

// One texel of an array layer, with coordinates past the edge clamped to it as the render
// targets' sampler does.
vec4 layerTexelClamped(sampler2DArray image, int layer, ivec2 p) {
    return texelFetch(image, ivec3(clamp(p, ivec2(0), textureSize(image, 0).xy - 1), layer), 0);
}

// Separable 9-tap Gaussian around texel p of one layer along `step` (one texel along the blur
// axis). Every tap lies on a texel centre, so reading texels gives what linear filtering there
// would, for less work.
vec4 directionalGaussianBlurTexels(sampler2DArray image, int layer, ivec2 p, ivec2 step) {
    vec4 sum = kGaussianWeights[0] * layerTexelClamped(image, layer, p);
    for (int k = 1; k <= 4; ++k) {
        ivec2 offset = k * step;
        sum += kGaussianWeights[k] *
               (layerTexelClamped(image, layer, p + offset) + layerTexelClamped(image, layer, p - offset));
    }
    return sum;
}

// Four bilinear taps on the corners of a box of half-size o (Kawase 2003, GDC bloom filter taps).
vec3 KawaseGaussianBlur(sampler2D image, vec2 uv, vec2 o) {
    vec3 sum = texture(image, uv + vec2(-o.x, o.y)).rgb;
    sum += texture(image, uv + vec2(-o.x, -o.y)).rgb;
    sum += texture(image, uv + vec2(o.x, -o.y)).rgb;
    sum += texture(image, uv + vec2(o.x, o.y)).rgb;
    return sum * 0.25;
}

#endif
