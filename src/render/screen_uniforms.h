#pragma once

struct UniformList;

// Appends the five uniforms every full-screen program reads, for a destination of width x height:
// "cs_from_vs" (unit square, y down, to clip space), "vs_from_os" (identity), "resolution",
// "invResolution" and "center" (0.5, 0.5).
void addScreenUniforms(UniformList& list, int width, int height);
