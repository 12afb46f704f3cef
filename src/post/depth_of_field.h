#pragma once

// Depth of field of one view: circle of confusion from the scene depth, split into a foreground
// and a background layer; the foreground layer dilated outward; each layer blurred at half size
// with a separable complex lens kernel; both layers composited over the sharp image.

#include <cstdint>

#include "render/fullscreen_pass.h"
#include "render/program_table.h"

namespace velorin {

struct Camera;

// Foreground CoC in attachment 0, background CoC in attachment 1, both R8 at full size.
struct CocPass {
    FullscreenPass pass;
    uint8_t* foregroundTexels = nullptr;  // room for the read-back foreground layer, set up by init

    void init(RenderDevice& device, int32_t width, int32_t height, const ProgramSet& programs, const GeometryRef& quad);
    // focusDistance 0 puts everything behind the focus plane at full blur. Returns whether any
    // foreground texel is above zero: the stored bytes themselves are tested, so a false is exact.
    bool run(TextureHandle depthTexture, float focusDistance);
    TextureHandle foreground() const { return pass.texture(0); }
    TextureHandle background() const { return pass.texture(1); }
};

// Grows the foreground CoC by `size` pixels, horizontally into the intermediate target, then
// vertically into the final one. A neighbour only spreads as far as its own blur reaches.
//
// Each pixel gathers only as far as the largest CoC around its tile can spread (the reach
// texture, one texel per kCocTileSize square): a neighbour further away cannot pass the gather's
// own test, so the result is the one of the full gather. Until setReach is called the reach is
// full everywhere.
constexpr int32_t kCocTileSize = 16;

struct CocDilatePass {
    FullscreenPass intermediate;
    OffscreenTarget finalTarget;
    TextureHandle reachTexture;  // R8, tilesX x tilesY
    int32_t tilesX = 0;
    int32_t tilesY = 0;
    uint8_t* tileMax = nullptr;  // per tile, then spread to the neighbouring tiles; set up by init
    uint8_t* spread = nullptr;

    void init(RenderDevice& device, int32_t width, int32_t height, const ProgramSet& programs, const GeometryRef& quad);
    // From the foreground CoC bytes of the full-size layer (bottom row first) and the size run will
    // be given: the largest CoC within reach of each tile.
    void setReach(const uint8_t* foregroundTexels, int32_t size);
    // Returns the dilated texture. size 0 copies. The caller marks the pass.
    TextureHandle run(TextureHandle cocTexture, int32_t size);
};

// One layer's blur at half size: stage 1 along x writes the real and imaginary responses and the
// blurred CoC; stage 2 along y combines them into colour premultiplied by CoC, and the CoC.
struct DofBlurPass {
    FullscreenPass stage1;
    FullscreenPass stage2;

    // width x height: the half size. Both stages read their inputs at whatever size they have.
    void init(RenderDevice& device, int32_t width, int32_t height, const ProgramSet& programs, const GeometryRef& quad);
    void run(TextureHandle colorTexture, TextureHandle cocTexture, float maxCocSize);
    // What run writes for a layer whose CoC is zero everywhere: zero colour and zero CoC.
    void clear();
    TextureHandle color() const { return stage2.texture(0); }
    TextureHandle coc() const { return stage2.texture(1); }
};

// The blurred background, then the blurred foreground on top, over the sharp scene (HDR, full size).
struct DofCompositePass {
    FullscreenPass pass;

    void init(RenderDevice& device, int32_t width, int32_t height, const ProgramSet& programs, const GeometryRef& quad);
    TextureHandle run(TextureHandle nearColor, TextureHandle nearCoc, TextureHandle sceneColor, TextureHandle farColor,
                      TextureHandle farCoc);
};

// Dilation radius in pixels of the output picture: floor(renderHeight x dofScale).
int32_t cocDilationSize(int32_t renderHeight, float dofScale);

// The depth of field of a view: its five passes, in the order they are set up and run.
struct DepthOfField {
    CocPass coc;
    CocDilatePass dilate;
    DofBlurPass blurs[2];  // the near layer, then the far one
    DofCompositePass composite;
    // The near blur's outputs hold the zeros of a frame without foreground, cleared since it last ran.
    bool nearLayerClear = false;

    // width x height: the internal size; the layer blurs take half of it (truncating).
    void init(RenderDevice& device, int32_t width, int32_t height, const ProgramSet& programs, const GeometryRef& quad);
    // CoC, dilation, near blur, far blur, composite. Returns the composite texture. Without any
    // foreground the dilation and the near blur would turn zeros into zeros: they are skipped and
    // the near layer is cleared instead, once for a run of such frames.
    TextureHandle apply(TextureHandle sceneColor, TextureHandle sceneDepth, const Camera& camera, int32_t renderHeight);
};

}  // namespace velorin
