#version 460
// Depth moments for variance shadow maps.

in vec2 depth;

layout(location = 0) out vec4 fragmentColor;

// First and second moment of window depth; the second also carries the depth slope across the
// pixel, which keeps sloped receivers from shadowing themselves.
vec4 getMoments() {
    float z = depth.x / depth.y * 0.5 + 0.5;
    float dx = dFdx(z);
    float dy = dFdy(z);
    return vec4(z, z * z + 0.25 * (dx * dx + dy * dy), 0.0, 1.0);
}

void main() {
    fragmentColor = getMoments();
}
