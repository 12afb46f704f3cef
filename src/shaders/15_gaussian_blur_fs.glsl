#version 460
// Separable 9-tap Gaussian blur along one direction, from one layer of an array texture (shadow
// moments: the maps are the layers of one texture, the intermediate a one-layer texture).
#include "lib/blur_kernels.glsl"

in vec2 texCoord;

uniform sampler2DArray texture0;
uniform int layer;       // the layer of texture0 read
uniform vec2 direction;  // one texel along the blur axis, in uv units
uniform int pass;        // set by the caller, not needed by this filter

layout(location = 0) out vec4 fragmentColor;

void main() {
    // The maps are square powers of two: direction times the size is a whole texel exactly.
    ivec2 step = ivec2(round(direction * vec2(textureSize(texture0, 0).xy)));
    fragmentColor = directionalGaussianBlurTexels(texture0, layer, ivec2(gl_FragCoord.xy), step);
}
