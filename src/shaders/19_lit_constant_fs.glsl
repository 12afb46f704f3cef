#version 460
// Lit surface with constant material colours.
#include "lib/lit_surface.glsl"
