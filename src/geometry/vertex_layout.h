#pragma once

#include <cstdint>

#include "render/formats.h"

namespace velorin {

// The vertex formats meshes are uploaded in. A layout is an ordered list of attribute rows; row j
// feeds vertex attribute location j of the programs that draw the mesh. The device keeps a pointer
// to `rows`, so layouts are static tables.

struct VertexLayout {
    const VertexAttributeDesc* rows;
    int32_t rowCount;
};

// Attribute slots of a MeshBuilder; an attribute mask has bit k set for slot k.
enum class VertexAttribute : int32_t { Position = 0, Normal = 1, Tangent = 2, TexCoord = 3, Extra = 4 };

constexpr int32_t attributeBit(VertexAttribute a) { return 1 << static_cast<int32_t>(a); }

constexpr int32_t kMaskPositionTexCoord = 9;  // position + texcoord
constexpr int32_t kMaskSurface = 15;          // position + normal + tangent + texcoord

// ("vertexPosition", 3), ("vertexTexCoord", 2)
extern const VertexLayout PositionTexCoordLayout;
// ("vertexPosition", 3), ("vertexNormal", 3), ("vertexTangent", 4), ("vertexTexCoord", 2)
extern const VertexLayout SurfaceLayout;

}  // namespace velorin
