/*
 * Describes two vertex formats as static attribute tables, of 5 and 12 floats per vertex, and
 * wraps each in a layout.
 */
#include "geometry/vertex_layout.h"

#include "render/formats.h"

namespace velorin {

namespace {

const VertexAttributeDesc kPositionTexCoordRows[] = {
    {"vertexPosition", 3, kAttributeFloat},
    {"vertexTexCoord", 2, kAttributeFloat},
};

const VertexAttributeDesc kSurfaceRows[] = {
    {"vertexPosition", 3, kAttributeFloat},
    {"vertexNormal", 3, kAttributeFloat},
    {"vertexTangent", 4, kAttributeFloat},
    {"vertexTexCoord", 2, kAttributeFloat},
};

}  // namespace

// The row counts are written by hand and must follow the tables.
const VertexLayout PositionTexCoordLayout = {kPositionTexCoordRows, 2};
const VertexLayout SurfaceLayout = {kSurfaceRows, 4};

}  // namespace velorin
