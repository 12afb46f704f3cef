#pragma once

// Large meshes drawn in pieces: runs of consecutive faces, each with the bounds of the vertices it
// uses, so that a draw can skip the pieces outside its view and give each piece only the lights
// that reach it. Drawn one after another, the pieces rasterise exactly the triangles of the whole
// mesh in the same order: the picture and the depth are those of one draw.

#include <cstdint>

#include "math/vec.h"

namespace velorin {

struct MeshBuilder;

struct MeshChunk {
    int32_t firstIndex;
    int32_t indexCount;
    Vec3 boundsMin;
    Vec3 boundsMax;
};

// Faces per piece; a mesh of no more than this many faces is drawn whole.
constexpr int32_t kChunkFaces = 4096;
constexpr int32_t kMaxChunksPerMesh = 64;

// Splits the builder's quads into runs of kChunkFaces (longer ones when the mesh would need more
// than kMaxChunksPerMesh runs) and writes each run's index range in the uploaded triangle list
// (six indices a quad, geometry/quad_triangles.h) and its bounds. Returns the number of
// runs, 0 for a mesh drawn whole.
int32_t splitIntoChunks(const MeshBuilder& builder, MeshChunk (&chunks)[kMaxChunksPerMesh]);

}  // namespace velorin
