/*
 * Gives each RenderState its own uniform storage and fills the shared raster presets.
 */
#include "render/render_state.h"

#include "platform/runtime.h"

namespace velorin {

bool BlendState::isDefault() const { return *this == BlendState{}; }

RenderState::RenderState() { uniforms.items = static_cast<Uniform*>(memAlloc(kUniformCapacity * sizeof(Uniform))); }

RenderState::~RenderState() {
    if (uniforms.items) memFree(uniforms.items);
    uniforms.items = nullptr;
}

RenderState::RenderState(const RenderState& other) : RenderState() { *this = other; }

// Copies uniforms one by one into storage this state already owns; copying the items pointer would
// make two destructors free one block.
RenderState& RenderState::operator=(const RenderState& other) {
    if (this == &other) return *this;
    blend = other.blend;
    instanceCount = other.instanceCount;
    polygonMode = other.polygonMode;
    program = other.program;
    uniforms.count = other.uniforms.count;
    for (int k = 0; k < other.uniforms.count; ++k) uniforms.items[k] = other.uniforms.items[k];
    return *this;
}

RasterState rasterNoDepth;
RasterState rasterDepthLess;
RasterState rasterDepthPrepass;

void initRasterStatePresets() {
    rasterNoDepth = RasterState{glenum::kBack, glenum::kAlways, false, false};
    rasterDepthLess = RasterState{glenum::kBack, glenum::kLess, true, false};
    // The last two values turn colour writes off and the depth offset on, so a rasterDepthLess
    // draw of the same surfaces passes afterwards.
    rasterDepthPrepass = RasterState{glenum::kBack, glenum::kLess, true, false, false, true};
}

}  // namespace velorin
