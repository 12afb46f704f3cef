#version 460
// Lit surface, textured, with normal map, parallax and ambient occlusion.
#define MAT_TEXCOORDS
#define MAT_DIFFUSE_TEXTURE
#define MAT_ROUGHNESS_TEXTURE
#define MAT_NORMAL_MAP
#define MAT_AMBIENT_OCCLUSION
#include "lib/lit_surface.glsl"
