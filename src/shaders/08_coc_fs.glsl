#version 460
// Circle of confusion from window depth, split into a foreground and a background layer.

in vec2 texCoord;

uniform sampler2D depthMap;
uniform vec2 cocMAD;  // (10 f, 1 - 10 f) for focus distance f: coc = 1 - f / distance

layout(location = 0) out float foregroundCoC;
layout(location = 1) out float backgroundCoC;

void main() {
    float z = texture(depthMap, texCoord).x;
    float coc = z * cocMAD.x + cocMAD.y;
    foregroundCoC = clamp(-coc, 0.0, 1.0);
    backgroundCoC = clamp(coc, 0.0, 1.0);
}
