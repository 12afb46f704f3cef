#version 460
// Surface vertex shader for meshes drawn without a tangent frame.
#include "lib/surface_vertex.glsl"
