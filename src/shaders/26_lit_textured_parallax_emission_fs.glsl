#version 460
// Lit surface, textured, with normal map, parallax and a constant emission.
#define MAT_TEXCOORDS
#define MAT_DIFFUSE_TEXTURE
#define MAT_ROUGHNESS_TEXTURE
#define MAT_NORMAL_MAP
#define MAT_EMISSION_CONSTANT
#include "lib/lit_surface.glsl"
