#version 460
// Full-screen vertex shader: places the unit quad with the screen projection and hands its texture
// coordinate on. The quad's third position component is not read.

layout(location = 0) in vec2 vertexPosition;
layout(location = 1) in vec2 vertexTexCoord;

uniform mat4 cs_from_vs;

out vec2 texCoord;

void main() {
    texCoord = vertexTexCoord;
    gl_Position = cs_from_vs * vec4(vertexPosition, 0.0, 1.0);
}
