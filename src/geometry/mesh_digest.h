#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/mesh_builder.h"
#include "geometry/mesh_table.h"
#include "math/vec.h"

namespace velorin {

// A fingerprint of one built mesh of the table, as uploaded: what the mesh inspector prints and
// what the regression tests pin.
struct MeshDigest {
    int32_t index;
    const char* name;
    int32_t vertices;
    int32_t quads;
    int32_t stride;
    Box bounds;           // the record's box: taken before compaction
    uint64_t vertexHash;  // over the interleaved vertex bytes
    uint64_t indexHash;   // over the 32-bit index bytes
};

// 64-bit FNV-1a.
uint64_t fnv1a64(const void* bytes, std::size_t count);

// The digest as one line of JSON (no newline): index, name, vertices, quads, min, max and the two
// hashes as 16 hex digits. Floats use 9 significant digits, enough to read back the same float.
// Returns the length written (at most capacity - 1).
int formatMeshDigest(const MeshDigest& d, char* out, int capacity);

// Builds the row's mesh on the CPU in `builder` (capacity kRecipeCapacity), interleaves
// it with the recipe's mask and layout and fingerprints the result. No GL.
MeshDigest digestMesh(MeshRow row, MeshBuilder& builder);

}  // namespace velorin
