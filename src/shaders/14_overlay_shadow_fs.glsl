#version 460
// Title overlay: a mask image coloured with foreground and background colours, plus a drop
// shadow from the same mask sampled at an offset.

in vec2 texCoord;

uniform sampler2D texture0;
uniform float opacity;
uniform vec2 position;
uniform vec2 scale;
uniform vec2 shadowOffset;  // in texture-coordinate units
uniform vec3 shadowColor;
uniform vec4 fgColor;
uniform vec4 bgColor;

layout(location = 0) out vec4 fragmentColor;

void main() {
    vec2 uv = vec2(texCoord.x, 1.0 - texCoord.y);  // image rows run top to bottom
    vec2 fgUV = (uv + position) / scale;
    vec2 shUV = (uv + position + shadowOffset) / scale;
    // Keep off the border texels so an offset mask does not smear them across the screen edge.
    float fgMask = texture(texture0, clamp(fgUV, 0.01, 0.99)).r;
    float shMask = texture(texture0, clamp(shUV, 0.01, 0.99)).r;

    // The shadow falls where the offset mask covers and the mask does not; when the background
    // is the more opaque layer the roles swap, and with equal alphas there is no shadow.
    float s = sign(fgColor.a - bgColor.a);
    vec2 casting = s * (vec2(fgMask, shMask) - 0.5) + 0.5;
    float shadowMask = max(casting.y - casting.x, 0.0);

    vec4 fg = vec4(fgColor.rgb * fgColor.a, fgColor.a);
    vec4 bg = vec4(bgColor.rgb * bgColor.a, bgColor.a);
    vec4 color = mix(bg, fg, fgMask);
    float a = max(fgColor.a, bgColor.a);
    vec4 shadow = vec4(shadowColor * a, a);
    vec4 c = mix(color, shadow, shadowMask);
    fragmentColor = vec4(c.rgb / max(c.a, 0.001), c.a * opacity);
}
