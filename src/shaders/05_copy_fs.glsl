#version 460
// Plain texture copy; the sampler's linear filter does any resampling to the destination size.

in vec2 texCoord;

uniform sampler2D texture0;

layout(location = 0) out vec4 fragmentColor;

void main() {
    fragmentColor = texture(texture0, texCoord);
}
