#pragma once

#include "render/gl_enums.h"
#include "render/handles.h"
#include "render/uniform.h"

namespace velorin {

// Blending of a draw. The default (add, one, zero) means blending off.
struct BlendState {
    unsigned equationRgb = glenum::kFuncAdd;
    unsigned equationAlpha = glenum::kFuncAdd;
    unsigned srcRgb = glenum::kOne;
    unsigned srcAlpha = glenum::kOne;
    unsigned dstRgb = glenum::kZero;
    unsigned dstAlpha = glenum::kZero;

    bool isDefault() const;
    bool operator==(const BlendState&) const = default;
};

// Program, uniforms and blending of a draw. Owns storage for kUniformCapacity uniforms; copying
// copies the fields and the `count` used uniforms into the destination's own storage.
struct RenderState {
    static constexpr int kUniformCapacity = UniformList::kCapacity;

    BlendState blend;
    int instanceCount = 1;
    unsigned polygonMode = glenum::kFill;
    ProgramHandle program;
    UniformList uniforms;

    RenderState();
    ~RenderState();
    RenderState(const RenderState& other);
    RenderState& operator=(const RenderState& other);
};

// Rasterisation of a draw. cullFace 0 culls nothing; clipPlane enables clip distance 0.
struct RasterState {
    unsigned cullFace = 0;
    unsigned depthFunction = glenum::kAlways;
    bool depthWrite = false;
    bool clipPlane = false;
    bool colourWrite = true;   // false: only depth is written
    bool depthBehind = false;  // depth written a few steps farther than the surface lies

    bool operator==(const RasterState&) const = default;
};

// Shared presets, filled by the static initialisers before anything draws.
extern RasterState rasterNoDepth;    // back-face culling, no depth test: full-screen passes
extern RasterState rasterDepthLess;  // back-face culling, depth less with writes: scene geometry
// rasterDepthLess writing depth only, a few steps behind the surfaces: the pass before a lit pass
extern RasterState rasterDepthPrepass;
void initRasterStatePresets();

// Where a draw goes: a framebuffer (none = the window) and its viewport.
struct RenderTarget {
    FramebufferHandle framebuffer;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// What a draw draws: a mesh (none = nothing) and how many indices (indexed mesh) or vertices
// (otherwise).
struct GeometryRef {
    MeshHandle mesh;
    int count = 0;
    int first = 0;  // first index (or vertex, for a mesh without indices) drawn
};

}  // namespace velorin
