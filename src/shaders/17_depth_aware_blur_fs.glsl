#version 460
// Depth-aware separable Gaussian for the half-size scattering image: taps across a depth edge
// lose weight, so light in the fog does not bleed over silhouettes.
#include "lib/blur_kernels.glsl"

in vec2 texCoord;

uniform sampler2D texture0;
uniform sampler2D depthMap;
uniform vec2 direction;  // one texel along the blur axis, in uv units
uniform float sharpness;
uniform float zNear;
uniform int pass;        // set by the caller, not needed by this filter

layout(location = 0) out vec4 fragmentColor;

// View distance from window depth for an infinite projection with near plane zNear.
float getDepth(vec2 u) {
    return zNear / max(1e-6, 1.0 - texture(depthMap, u).x);
}

vec4 directionalBilateralGaussianBlur(vec2 uv, vec2 spread) {
    float ref = getDepth(uv);
    vec4 sumColor = vec4(0.0);
    float sumWeight = 0.0;
    for (int i = -4; i <= 4; ++i) {
        vec2 o = float(i) * spread;
        float d = getDepth(uv + o);
        float rel = abs(ref - d) / max(ref, d);
        float weight = kGaussianWeights[abs(i)] / (1.0 + sharpness * rel);
        sumColor += texture(texture0, uv + o) * weight;
        sumWeight += weight;
    }
    return sumColor / sumWeight;
}

void main() {
    fragmentColor = directionalBilateralGaussianBlur(texCoord, direction);
}
