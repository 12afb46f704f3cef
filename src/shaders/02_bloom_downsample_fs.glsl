#version 460
// Bloom pyramid, downward pass: one level to the next smaller one.
#include "lib/blur_kernels.glsl"

in vec2 texCoord;

uniform sampler2D texture0;
uniform vec2 invResolution;
uniform vec3 color;

layout(location = 0) out vec3 fragmentColor;

void main() {
    // Half a destination texel is one source texel: the four taps cover a 4x4 source footprint.
    fragmentColor = color * KawaseGaussianBlur(texture0, texCoord, 0.5 * invResolution);
}
