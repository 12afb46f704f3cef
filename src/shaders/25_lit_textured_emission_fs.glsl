#version 460
// Lit surface with a diffuse texture and an emission texture; roughness stays constant.
#define MAT_TEXCOORDS
#define MAT_DIFFUSE_TEXTURE
#define MAT_EMISSION_TEXTURE
#include "lib/lit_surface.glsl"
