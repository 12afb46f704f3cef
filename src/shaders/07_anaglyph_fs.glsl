#version 460
// Red/cyan anaglyph from two eye images, with Dubois' least-squares matrices (red filter on the
// left eye).

in vec2 texCoord;

uniform sampler2D texture0;  // left eye
uniform sampler2D texture1;  // right eye

layout(location = 0) out vec3 fragmentColor;

// GLSL matrices are built column by column: column i holds how much input channel i (r, g, b)
// gives to each output channel. Read down a column for a row of the published matrices.
const mat3 Ml = mat3(0.437, -0.062, -0.048,
                     0.449, -0.062, -0.050,
                     0.164, -0.024, -0.017);
const mat3 Mr = mat3(-0.011, 0.377, -0.026,
                     -0.032, 0.761, -0.093,
                     -0.007, 0.009, 1.234);

void main() {
    vec3 L = texture(texture0, texCoord).rgb;
    vec3 R = texture(texture1, texCoord).rgb;
    fragmentColor = clamp(Ml * L + Mr * R, 0.0, 1.0);
}
