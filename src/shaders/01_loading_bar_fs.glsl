#version 460
// Loading bar: a thin grey track across the middle two thirds of the screen, filled up to
// `progress`, fading out over the last fifth of the loading.

in vec2 texCoord;

uniform float progress;

layout(location = 0) out vec3 fragmentColor;

// Hermite ramp of a clamped linear step. Written out because several ramps here fall (a > b),
// which the built-in leaves undefined.
float ramp(float a, float b, float x) {
    float t = clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

void main() {
    float u = texCoord.x;
    float v = texCoord.y;
    float p = progress;
    float rx = ramp(0.667, 0.666, abs(2.0 * u - 1.0));
    float ry = ramp(0.006, 0.005, abs(2.0 * v - 0.9));
    float track = rx * ry;
    float fill = ramp(p, p - 0.005, clamp(1.5 * u - 0.25, 0.0, 1.0));
    float grey = max(min(0.7 * track, fill), 0.1 * track) * ramp(1.0, 0.8, p);
    fragmentColor = vec3(grey);
}
