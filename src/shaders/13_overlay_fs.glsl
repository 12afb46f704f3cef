#version 460
// Plain image overlay stretched over the screen.

in vec2 texCoord;

uniform sampler2D texture0;
uniform vec2 invResolution;
uniform vec2 resolution;
uniform float opacity;
uniform vec2 position;
uniform vec2 scale;

layout(location = 0) out vec4 fragmentColor;

void main() {
    vec2 uv = vec2(texCoord.x, 1.0 - texCoord.y);  // image rows run top to bottom
    vec2 sampleUV = (uv + position) * (1.0 / scale);
    vec4 color = texture(texture0, clamp(sampleUV, 0.01, 0.99));
    fragmentColor = vec4(color.rgb, color.a * opacity);
}
