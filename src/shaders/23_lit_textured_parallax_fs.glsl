#version 460
// Lit surface, textured, with normal map and parallax.
#define MAT_TEXCOORDS
#define MAT_DIFFUSE_TEXTURE
#define MAT_ROUGHNESS_TEXTURE
#define MAT_NORMAL_MAP
#include "lib/lit_surface.glsl"
