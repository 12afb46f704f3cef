#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "geometry/mesh_builder.h"
#include "geometry/mesh_table.h"
#include "math/vec.h"

namespace velorin {

// A mesh of the table built on the CPU exactly as loading builds it (bounds before compaction),
// with small queries over its vertices for the generator tests.
struct GeneratedMesh {
    std::unique_ptr<MeshBuilder> builder = std::make_unique<MeshBuilder>(kRecipeCapacity);
    Box bounds;

    explicit GeneratedMesh(MeshRow row) { bounds = buildMeshGeometry(row, *builder); }

    int32_t vertices() const { return builder->positions.count; }
    int32_t faces() const { return builder->indices.count / 4; }
    Vec3 position(int32_t v) const { return builder->positions.data[v]; }

    // Bounds of the vertices first .. first + count - 1 (a part appended as one block).
    Box partBounds(int32_t first, int32_t count) const {
        Box box{position(first), position(first)};
        for (int32_t v = first; v < first + count; ++v) extend(box, position(v));
        return box;
    }
};

inline float radiusAboutY(Vec3 p) { return std::sqrt(p.x * p.x + p.z * p.z); }
inline float radiusAboutX(Vec3 p) { return std::sqrt(p.y * p.y + p.z * p.z); }

}  // namespace velorin
