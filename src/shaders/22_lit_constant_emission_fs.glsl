#version 460
// Lit surface with constant material colours and a constant emission (glowing lamp parts).
#define MAT_EMISSION_CONSTANT
#include "lib/lit_surface.glsl"
