#pragma once

#include <cstdint>

#include "geometry/mesh_table.h"

namespace velorin {

struct RenderDevice;

// Hands the device to the mesh table's builder, one mesh per loading step.
struct MeshTableLoader {
    RenderDevice* device = nullptr;

    explicit MeshTableLoader(RenderDevice& renderDevice) : device(&renderDevice) {}
    // Builds row i; false when i is past the table.
    bool step(int32_t i) { return buildMesh(*device, static_cast<MeshRow>(i)); }
};

}  // namespace velorin
