#pragma once

#include <cstdint>

#include "geometry/mesh_builder.h"

namespace velorin {

// A flat ground patch over [0, width] x [0, length] at y = 0 whose 15 border cells on every side
// curve down to y = -bevel just outside its edge, so that it sinks softly into the ground under it.

constexpr float kPatchBevel = 0.05f;
constexpr int32_t kPatchBorderCells = 15;

// Inner cells across a side of the given size: floor(10 size) + 1, the product in single precision.
int32_t bevelledPatchCells(float size);

// Replaces what `b` held by the patch (no finish).
MeshBuilder& makeBevelledPatch(MeshBuilder& b, float width, float length);

// Height relief of the dirt patches: y += 0.15 fractalNoise((0.1 x, 0.1 z), 4, 5, 0.4, 0.6).
void addDirtRelief(VertexArrays& a, int32_t v);

}  // namespace velorin
