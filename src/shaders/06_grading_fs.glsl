#version 460
// Bloom composite, vignetting, filmic tone mapping, display gamma and colour grading.
// Writes luma into alpha for the anti-aliasing pass.

in vec2 texCoord;

uniform sampler2D texture0;  // HDR scene
uniform sampler2D texture1;  // bloom
uniform vec2 center;
uniform float exposure;
uniform float vignetting;
uniform float saturation;
uniform vec3 bloomColor;
uniform vec3 lift;
uniform vec3 gamma;
uniform vec3 gain;

layout(location = 0) out vec4 fragmentColor;

vec3 Vignetting(vec3 color, vec2 uv) {
    vec2 c = uv - center;
    float k = vignetting * vignetting * 3.16 * dot(c, c);
    return color / (1.0 + k * k);
}

// Hable's filmic curve (the Uncharted 2 operator, GDC 2010) with its published constants.
vec3 Uncharted2Tonemap(vec3 x) {
    const float A = 0.15;
    const float B = 0.50;
    const float C = 0.10;
    const float D = 0.20;
    const float E = 0.02;
    const float F = 0.30;
    return (x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F) - E / F;
}

vec3 ToneMapping(vec3 color) {
    const float whitePoint = 11.2;
    return Uncharted2Tonemap(color * exposure) / Uncharted2Tonemap(vec3(whitePoint));
}

vec3 ColorGrading(vec3 color) {
    float grey = dot(clamp(color, 0.0, 1.0), vec3(0.2126, 0.7152, 0.0722));
    color = mix(vec3(grey), color, saturation);
    return pow(gain * (lift * (1.0 - color) + color), 1.0 / gamma);
}

void main() {
    vec2 uv = texCoord;
    vec3 color = texture(texture0, uv).rgb + texture(texture1, uv).rgb * bloomColor;
    color = Vignetting(color, uv);
    color = ToneMapping(color);
    color = pow(color, vec3(1.0 / 2.2));
    color = ColorGrading(color);
    float luma = dot(color, vec3(0.299, 0.587, 0.114));
    fragmentColor = vec4(color, luma);
}
