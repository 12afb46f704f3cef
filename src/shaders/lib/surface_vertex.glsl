#ifndef LIB_SURFACE_VERTEX_GLSL
#define LIB_SURFACE_VERTEX_GLSL
// Surface vertex stage shared by the layouts with and without a tangent frame. A source that
// defines SURFACE_WITH_TANGENT reads the four-row surface layout; the others read position,
// normal and texture coordinate at locations 0..2.

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec3 vertexNormal;
#ifdef SURFACE_WITH_TANGENT
layout(location = 2) in vec4 vertexTangent;  // xyz tangent, w handedness (+1 or -1)
layout(location = 3) in vec2 vertexTexCoord;
#else
layout(location = 2) in vec2 vertexTexCoord;
#endif

uniform mat4 cs_from_vs;
uniform mat4 vs_from_os;
uniform mat4 vs_from_ws;
uniform mat4 ws_from_os;

out vec2 depth;
out vec2 texCoord;
out vec3 normal_iws;
#ifdef SURFACE_WITH_TANGENT
out vec3 tangent_iws;
#endif
out vec3 view_iws;
out vec3 position_os;
out vec4 position_vs;
out vec4 position_ws;

// The depth pre-pass and the lit pass are different programs over this stage; invariance makes
// them compute the same position, and so the same depth, on every driver, whatever each program's
// compiler would otherwise fold or fuse differently.
invariant gl_Position;

void main() {
    texCoord = vertexTexCoord;
    normal_iws = normalize(mat3(ws_from_os) * vertexNormal);
#ifdef SURFACE_WITH_TANGENT
    tangent_iws = normalize(mat3(ws_from_os) * (vertexTangent.xyz * vertexTangent.w));
#endif
    position_os = vertexPosition;
    position_ws = ws_from_os * vec4(vertexPosition, 1.0);
    position_vs = vs_from_os * vec4(vertexPosition, 1.0);
    // Eye direction in view space is -position; the transposed rotation takes it back to world.
    view_iws = transpose(mat3(vs_from_ws)) * (-position_vs.xyz);
    gl_Position = cs_from_vs * position_vs;
    depth = gl_Position.zw;
}

#endif
