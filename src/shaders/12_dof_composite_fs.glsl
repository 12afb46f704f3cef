#version 460
// Depth-of-field composite: blurred background under, sharp scene, blurred foreground on top.

in vec2 texCoord;

uniform sampler2D texture0;  // near colour (premultiplied by its CoC)
uniform sampler2D texture1;  // near CoC
uniform sampler2D texture2;  // sharp scene colour
uniform sampler2D texture3;  // far colour (premultiplied by its CoC)
uniform sampler2D texture4;  // far CoC

layout(location = 0) out vec3 fragmentColor;

void main() {
    vec3 color = texture(texture2, texCoord).rgb;
    // The background takes over fully from a CoC of 0.25 on.
    float bg = texture(texture4, texCoord).x;
    color = mix(color, texture(texture3, texCoord).rgb / max(bg, 1e-6), clamp(4.0 * bg, 0.0, 1.0));
    float fg = texture(texture1, texCoord).x;
    color = mix(color, texture(texture0, texCoord).rgb / max(fg, 1e-6), clamp(fg, 0.0, 1.0));
    fragmentColor = color;
}
