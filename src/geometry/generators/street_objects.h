#pragma once

#include <cstdint>

#include "geometry/mesh_builder.h"

// Pieces of the exit sign exposed for tests.

// The sign's lathed disc before its windows are separated: a thick puck with a recessed window in
// each face, heights -0.5 .. 0.5. Replaces what `b` held.
MeshBuilder& makeExitSignPuck(MeshBuilder& b);

// Whether the face starting at index-list position `first` of the puck belongs to a window: one of
// its corners lies below |y| = 0.46 within radius 0.22 of the axis.
bool isExitSignWindowFace(const MeshBuilder& puck, int32_t first);
