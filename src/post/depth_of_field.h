#pragma once

// Depth of field of one view: circle of confusion from the scene depth, split into a foreground
// and a background layer; the foreground layer dilated outward; each layer blurred at half size
// with a separable complex lens kernel; both layers composited over the sharp image.

#include <cstdint>

#include "render/fullscreen_pass.h"

namespace velorin {

struct Camera;

// The programs of the depth of field's passes.
struct DofPrograms {
    ProgramHandle coc;
    ProgramHandle cocDilate;
    ProgramHandle blur1;  // a layer blur's stage along x (and the rows of the tap images)
    ProgramHandle blur2;  // a layer blur's stage along y (and the columns of the tap images)
    ProgramHandle composite;
};

// Foreground CoC in attachment 0, background CoC in attachment 1, both R8 at full size.
struct CocPass {
    FullscreenPass pass;

    void init(RenderDevice& device, int32_t width, int32_t height, const DofPrograms& programs,
              const GeometryRef& quad);
    // focusDistance 0 puts everything behind the focus plane at full blur.
    void run(TextureHandle depthTexture, float focusDistance);
    TextureHandle foreground() const { return pass.texture(0); }
    TextureHandle background() const { return pass.texture(1); }
};

// Grows the foreground CoC by `size` pixels, horizontally into the intermediate target, then
// vertically into the final one. A neighbour only spreads as far as its own blur reaches.
//
// Each pixel gathers only as far as the largest CoC around its tile can spread (the reach
// texture, one texel per kCocTileSize square): a neighbour further away cannot pass the gather's
// own test, so the result is the one of the full gather, and a pixel with no CoC around it reads
// only itself. The reach is drawn on the GPU from the foreground CoC (drawReach) by the
// dilation's program, as maxima over runs of texels: over each tile's pixel columns (a draw as
// wide as the image, which a software rasteriser shares out among its threads by screen area),
// then over the columns of each tile, then over the tiles within reach along x and along y (a
// maximum is separable). Nothing is read back. Until drawReach is called the reach is full
// everywhere.
constexpr int32_t kCocTileSize = 16;

struct CocDilatePass {
    FullscreenPass intermediate;
    OffscreenTarget finalTarget;
    FullscreenPass columnMax;     // R8, width x tilesY: the largest foreground CoC of each tile's pixel column
    FullscreenPass tileMax;       // R8, tilesX x tilesY: the largest foreground CoC of each tile
    FullscreenPass spreadAcross;  // R8, tilesX x tilesY: the tile maxima within reach along x
    FullscreenPass reach;         // R8, tilesX x tilesY: the tile maxima within reach of each tile
    int32_t tilesX = 0;
    int32_t tilesY = 0;

    void init(RenderDevice& device, int32_t width, int32_t height, const DofPrograms& programs,
              const GeometryRef& quad);
    // From the full-size foreground CoC and the size run will be given: the largest CoC within
    // reach of each tile, into reachTexture().
    void drawReach(TextureHandle cocTexture, int32_t size);
    // Returns the dilated texture. size 0 copies. The caller marks the pass.
    TextureHandle run(TextureHandle cocTexture, int32_t size);
    TextureHandle reachTexture() const { return reach.texture(0); }
};

// Tiles of kCocTileSize pixels within reach of a dilation of `size`: a gather tap lands up to
// `size` pixels away, and filtering (anisotropic on render targets) may touch the texels next to
// it, so every tile within size + 2 pixels, in both directions (the second pass gathers what the
// first spread).
int32_t cocReachTiles(int32_t size);

// The images the layer blurs take their taps from when the CoC is large. A tap i pixels from p
// reads the filtered inputs at the position the centre tap of the pixel i further on reads, so
// each stage can draw its inputs once per pixel into float images, `padding` texels past both
// ends along its direction (far enough for the largest CoC), and let the taps read those texels
// through a nearest sampler: the same values for a fraction of the cost of a filtered read each.
struct DofTapImages {
    FullscreenPass rows;     // stage 1's colour and CoC, padded left and right
    FullscreenPass columns;  // stage 2's real part, blurred CoC and imaginary part, padded top and bottom
    int32_t padding = 0;     // 0: no images (the largest CoC never reaches kDofResampleFromReach)

    // width x height: the half size. largestCocSize: the largest maxCocSize to cover.
    void init(RenderDevice& device, int32_t width, int32_t height, float largestCocSize, const DofPrograms& programs,
              const GeometryRef& quad);
};

// Texels a layer blur's taps reach past a pixel at maxCocSize (a CoC of 1) in a half-size image
// of `height` rows.
int32_t dofTapReach(float maxCocSize, int32_t height);

// From this reach on, the far layer's blur reads its taps from the tap images: below it, the two
// extra draws cost more than the filtered reads they save. The near layer always reads its inputs:
// most of its pixels have no CoC and take no tap at all.
constexpr int32_t kDofResampleFromReach = 5;

// One layer's blur at half size: stage 1 along x writes the real and imaginary responses and the
// blurred CoC; stage 2 along y combines them into colour premultiplied by CoC, and the CoC.
struct DofBlurPass {
    FullscreenPass stage1;
    FullscreenPass stage2;

    // width x height: the half size. Both stages read their inputs at whatever size they have.
    void init(RenderDevice& device, int32_t width, int32_t height, const DofPrograms& programs,
              const GeometryRef& quad);
    // With `taps` (may be null), a maxCocSize whose reach is kDofResampleFromReach or more and
    // within their padding is blurred through them; otherwise the taps read the inputs. The
    // pixels are the same either way.
    void run(DofTapImages* taps, TextureHandle colorTexture, TextureHandle cocTexture, float maxCocSize);
    TextureHandle color() const { return stage2.texture(0); }
    TextureHandle coc() const { return stage2.texture(1); }
};

// The blurred background, then the blurred foreground on top, over the sharp scene (HDR, full size).
struct DofCompositePass {
    FullscreenPass pass;

    void init(RenderDevice& device, int32_t width, int32_t height, const DofPrograms& programs,
              const GeometryRef& quad);
    TextureHandle run(TextureHandle nearColor, TextureHandle nearCoc, TextureHandle sceneColor, TextureHandle farColor,
                      TextureHandle farCoc);
};

// Dilation radius in pixels of the output picture: floor(renderHeight x dofScale).
int32_t cocDilationSize(int32_t renderHeight, float dofScale);

// The depth of field of a view: its five passes, in the order they are set up and run.
struct DepthOfField {
    CocPass coc;
    CocDilatePass dilate;
    DofTapImages taps;     // for the far layer
    DofBlurPass blurs[2];  // the near layer, then the far one
    DofCompositePass composite;

    // width x height: the internal size; the layer blurs take half of it (truncating).
    // largestDofScale: the largest camera dofScale that apply will be given.
    void init(RenderDevice& device, int32_t width, int32_t height, float largestDofScale, const DofPrograms& programs,
              const GeometryRef& quad);
    // CoC, reach and dilation, near blur, far blur, composite. Returns the composite texture. Every
    // pass is drawn in every frame: where there is no foreground, the dilation reads one texel per
    // pixel (its reach is zero) and the near blur returns at its zero CoC.
    TextureHandle apply(TextureHandle sceneColor, TextureHandle sceneDepth, const Camera& camera, int32_t renderHeight);
};

}  // namespace velorin
