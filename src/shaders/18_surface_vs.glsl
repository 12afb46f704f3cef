#version 460
// Surface vertex shader for meshes with a tangent frame (normal-mapped materials).
#define SURFACE_WITH_TANGENT
#include "lib/surface_vertex.glsl"
