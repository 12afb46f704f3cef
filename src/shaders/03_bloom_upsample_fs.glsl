#version 460
// Bloom pyramid, upward pass: the smaller level blurred and tinted, added onto this one.
#include "lib/blur_kernels.glsl"

in vec2 texCoord;

uniform sampler2D texture0;
uniform vec2 invResolution;
uniform vec3 color;

layout(location = 0) out vec4 fragmentColor;

void main() {
    // Alpha 1 so that the additive-by-alpha blend adds the full colour.
    fragmentColor = vec4(color * KawaseGaussianBlur(texture0, texCoord, invResolution), 1.0);
}
