#version 460
// Red/cyan anaglyph from two eye images, with Dubois' least-squares matrices (red filter on the
// left eye).

in vec2 texCoord;

uniform sampler2D texture0;  // left eye
uniform sampler2D texture1;  // right eye

layout(location = 0) out vec3 fragmentColor;

// Written row by row (output channel = row . input colour): GLSL fills a matrix column by column,
// so each matrix multiplies the colour from the left (a row vector times the matrix).
const mat3 Ml = mat3(0.437, 0.449, 0.164,
                     -0.062, -0.062, -0.024,
                     -0.048, -0.050, -0.017);
const mat3 Mr = mat3(-0.011, -0.032, -0.007,
                     0.377, 0.761, 0.009,
                     -0.026, -0.093, 1.234);

void main() {
    vec3 L = texture(texture0, texCoord).rgb;
    vec3 R = texture(texture1, texCoord).rgb;
    fragmentColor = clamp(L * Ml + R * Mr, 0.0, 1.0);
}
