#include "post/depth_of_field.h"
#include "post/post_passes.h"

#include <cmath>

#include "render/formats.h"
#include "render/render_device.h"
#include "timeline/camera.h"
#include "timeline/frame_facts.h"

namespace velorin {

void CocPass::init(RenderDevice& device, int32_t width, int32_t height, const DofPrograms& programs,
                   const GeometryRef& quad) {
    const TextureFormat formats[2] = {kTextureR8, kTextureR8};
    pass.init(device, width, height, 2, formats, programs.coc, quad);
}

void CocPass::run(TextureHandle depthTexture, float focusDistance) {
    const PassScope scope(postPass(PostPass::CircleOfConfusion));
    UniformList& list = pass.begin();
    list.add(makeUniformTexture("depthMap", depthTexture));
    // With window depth z = 1 - near / d, z * f / near + (1 - f / near) = 1 - f / d.
    constexpr float kInverseNear = 1.0f / kFrameFacts.nearPlane;
    list.add(makeUniform2f("cocMAD", kInverseNear * focusDistance, 1.0f - kInverseNear * focusDistance));
    pass.draw();
}

namespace {

// What the dilation's program draws (09_coc_dilate_fs.glsl, "mode").
enum CocDilateMode : int32_t {
    kDilateAlongAxis = 0,
    kColumnMaximum = 1,
    kTileMaximum = 2,
    kTileSpread = 3,
};

}  // namespace

int32_t cocReachTiles(int32_t size) { return (size + 2 + kCocTileSize - 1) / kCocTileSize; }

void CocDilatePass::init(RenderDevice& device, int32_t width, int32_t height, const DofPrograms& programs,
                         const GeometryRef& quad) {
    const TextureFormat formats[1] = {kTextureR8};
    const ProgramHandle program = programs.cocDilate;
    intermediate.init(device, width, height, 1, formats, program, quad);
    finalTarget.init(device, width, height, 1, nullptr, formats);

    tilesX = (width + kCocTileSize - 1) / kCocTileSize;
    tilesY = (height + kCocTileSize - 1) / kCocTileSize;
    columnMax.init(device, width, tilesY, 1, formats, program, quad);
    tileMax.init(device, tilesX, tilesY, 1, formats, program, quad);
    spreadAcross.init(device, tilesX, tilesY, 1, formats, program, quad);
    reach.init(device, tilesX, tilesY, 1, formats, program, quad);
    device.clear(reach.target.framebuffer, 1.0f, 1.0f);
}

void CocDilatePass::drawReach(TextureHandle cocTexture, int32_t size) {
    // One draw of the dilation's program as a maximum over runs of texels.
    auto drawMaximum = [](FullscreenPass& pass, CocDilateMode mode, TextureHandle input, int32_t spread, float dx,
                          float dy) {
        UniformList& list = pass.begin();
        list.add(makeUniformInt("mode", mode));
        list.add(makeUniformTexture("texture0", input));
        list.add(makeUniformInt("tileSize", kCocTileSize));
        list.add(makeUniformInt("size", spread));
        list.add(makeUniform2f("direction", dx, dy));
        pass.draw();
    };
    drawMaximum(columnMax, kColumnMaximum, cocTexture, 0, 0.0f, 1.0f);
    drawMaximum(tileMax, kTileMaximum, columnMax.texture(0), 0, 1.0f, 0.0f);
    drawMaximum(spreadAcross, kTileSpread, tileMax.texture(0), cocReachTiles(size), 1.0f, 0.0f);
    drawMaximum(reach, kTileSpread, spreadAcross.texture(0), cocReachTiles(size), 0.0f, 1.0f);
}

TextureHandle CocDilatePass::run(TextureHandle cocTexture, int32_t size) {
    UniformList& across = intermediate.begin();
    across.add(makeUniformInt("mode", kDilateAlongAxis));
    across.add(makeUniformTexture("texture0", cocTexture));
    across.add(makeUniformTexture("reachTiles", reachTexture()));
    across.add(makeUniformInt("tileSize", kCocTileSize));
    across.add(makeUniformInt("size", size));
    across.add(makeUniform2f("direction", 1.0f, 0.0f));
    intermediate.draw();

    UniformList& down = beginFullscreenDraw(intermediate.state, finalTarget.width, finalTarget.height);
    down.add(makeUniformInt("mode", kDilateAlongAxis));
    down.add(makeUniformTexture("texture0", intermediate.texture(0)));
    down.add(makeUniformTexture("reachTiles", reachTexture()));
    down.add(makeUniformInt("tileSize", kCocTileSize));
    down.add(makeUniformInt("size", size));
    down.add(makeUniform2f("direction", 0.0f, 1.0f));
    drawFullscreen(*intermediate.device, finalTarget.renderTarget(), intermediate.quad, intermediate.state);
    return finalTarget.textures[0];
}

int32_t dofTapReach(float maxCocSize, int32_t height) {
    // The shader's int(2 radius) for radius = maxCocSize x height x CoC, at the largest CoC.
    return static_cast<int32_t>(2.0f * maxCocSize * static_cast<float>(height));
}

namespace {

// A pass whose attachments are read texel by texel: nearest filtering.
void initNearestPass(FullscreenPass& pass, RenderDevice& device, int32_t width, int32_t height, int32_t count,
                     const TextureFormat* formats, ProgramHandle program, const GeometryRef& quad) {
    constexpr SamplerParams kNearestSampler = {glenum::kNearest,     glenum::kNearest,     1.0f,
                                               glenum::kClampToEdge, glenum::kClampToEdge, glenum::kClampToEdge};
    TextureHandle textures[3];
    for (int32_t i = 0; i < count; ++i)
        textures[i] = createSampledTextureStorage(device, width, height, formats[i], kNearestSampler);
    pass.init(device, width, height, count, formats, program, quad, textures);
}

// One draw of a layer-blur program (a stage, or the tap images before it) with `inputs` as
// "texture0", "texture1", ... and the taps read at tapOffset / tapScale (see the shaders). Every
// draw sets all of these uniforms: the tap images are drawn with the same programs as the stages.
void drawBlurProgram(FullscreenPass& pass, float maxCocSize, int32_t tapOffset, int32_t tapWidth, int32_t tapHeight,
                     bool resampling, const TextureHandle* inputs, int32_t count) {
    static const char* const kInputNames[3] = {"texture0", "texture1", "texture2"};
    UniformList& list = pass.begin();
    list.add(makeUniform1f("maxCocSize", maxCocSize));
    list.add(makeUniformInt("tapOffset", tapOffset));
    list.add(makeUniform2f("tapScale", static_cast<float>(tapWidth), static_cast<float>(tapHeight)));
    list.add(makeUniformInt("resampling", resampling ? 1 : 0));
    for (int32_t i = 0; i < count; ++i) list.add(makeUniformTexture(kInputNames[i], inputs[i]));
    pass.draw();
}

}  // namespace

void DofTapImages::init(RenderDevice& device, int32_t width, int32_t height, float largestCocSize,
                        const DofPrograms& programs, const GeometryRef& quad) {
    padding = dofTapReach(largestCocSize, height);
    if (padding < kDofResampleFromReach) {
        padding = 0;  // no images: the blurs read their inputs
        return;
    }
    const TextureFormat rowFormats[2] = {kTextureRgba32F, kTextureR32F};
    const TextureFormat columnFormats[3] = {kTextureRgba32F, kTextureR32F, kTextureRgba32F};
    initNearestPass(rows, device, width + 2 * padding, height, 2, rowFormats, programs.blur1, quad);
    initNearestPass(columns, device, width, height + 2 * padding, 3, columnFormats, programs.blur2, quad);
}

void DofBlurPass::init(RenderDevice& device, int32_t width, int32_t height, const DofPrograms& programs,
                       const GeometryRef& quad) {
    const TextureFormat stage1Formats[3] = {kTextureRgba16F, kTextureRgba16F, kTextureR16F};
    const TextureFormat stage2Formats[2] = {kTextureRgba16F, kTextureR16F};
    stage1.init(device, width, height, 3, stage1Formats, programs.blur1, quad);
    stage2.init(device, width, height, 2, stage2Formats, programs.blur2, quad);
}

void DofBlurPass::run(DofTapImages* taps, TextureHandle colorTexture, TextureHandle cocTexture, float maxCocSize) {
    const int32_t width = stage1.target.width, height = stage1.target.height;
    const int32_t reach = dofTapReach(maxCocSize, height);
    const bool resampled = taps != nullptr && reach >= kDofResampleFromReach && reach <= taps->padding;
    // The stages' taps read the inputs themselves (offset 0, their own size) or the tap images.
    const int32_t pad = resampled ? taps->padding : 0;

    TextureHandle first[2] = {colorTexture, cocTexture};
    if (resampled) {
        drawBlurProgram(taps->rows, maxCocSize, -pad, width, height, true, first, 2);
        first[0] = taps->rows.texture(0);
        first[1] = taps->rows.texture(1);
    }
    drawBlurProgram(stage1, maxCocSize, pad, width + 2 * pad, height, false, first, 2);

    TextureHandle second[3] = {stage1.texture(0), stage1.texture(1), stage1.texture(2)};
    if (resampled) {
        drawBlurProgram(taps->columns, maxCocSize, -pad, width, height, true, second, 3);
        // The tap images hold the real part, the blurred CoC, then the imaginary part.
        second[0] = taps->columns.texture(0);
        second[1] = taps->columns.texture(2);
        second[2] = taps->columns.texture(1);
    }
    drawBlurProgram(stage2, maxCocSize, pad, width, height + 2 * pad, false, second, 3);
}

void DofCompositePass::init(RenderDevice& device, int32_t width, int32_t height, const DofPrograms& programs,
                            const GeometryRef& quad) {
    const TextureFormat formats[1] = {kTextureR11G11B10F};
    pass.init(device, width, height, 1, formats, programs.composite, quad);
}

TextureHandle DofCompositePass::run(TextureHandle nearColor, TextureHandle nearCoc, TextureHandle sceneColor,
                                    TextureHandle farColor, TextureHandle farCoc) {
    const PassScope scope(postPass(PostPass::DofComposite));
    UniformList& list = pass.begin();
    list.add(makeUniformTexture("texture0", nearColor));
    list.add(makeUniformTexture("texture1", nearCoc));
    list.add(makeUniformTexture("texture2", sceneColor));
    list.add(makeUniformTexture("texture3", farColor));
    list.add(makeUniformTexture("texture4", farCoc));
    pass.draw();
    return pass.texture(0);
}

int32_t cocDilationSize(int32_t renderHeight, float dofScale) {
    return static_cast<int32_t>(std::floor(static_cast<float>(renderHeight) * dofScale));
}

void DepthOfField::init(RenderDevice& device, int32_t width, int32_t height, float largestDofScale,
                        const DofPrograms& programs, const GeometryRef& quad) {
    coc.init(device, width, height, programs, quad);
    dilate.init(device, width, height, programs, quad);
    taps.init(device, width / 2, height / 2, largestDofScale, programs, quad);
    for (DofBlurPass& blur : blurs) blur.init(device, width / 2, height / 2, programs, quad);
    composite.init(device, width, height, programs, quad);
}

TextureHandle DepthOfField::apply(TextureHandle sceneColor, TextureHandle sceneDepth, const Camera& camera,
                                  int32_t renderHeight) {
    coc.run(sceneDepth, camera.focusDistance);
    TextureHandle nearCoc = coc.foreground();
    {
        const PassScope scope(postPass(PostPass::CocDilation));
        const int32_t size = cocDilationSize(renderHeight, camera.dofScale);
        // A dilation of size 0 copies without reading the reach.
        if (size > 0) dilate.drawReach(nearCoc, size);
        nearCoc = dilate.run(nearCoc, size);
    }
    {
        const PassScope scope(postPass(PostPass::DofBlurNear));
        blurs[0].run(nullptr, sceneColor, nearCoc, camera.dofScale);
    }
    {
        const PassScope scope(postPass(PostPass::DofBlurFar));
        blurs[1].run(&taps, sceneColor, coc.background(), camera.dofScale);
    }
    return composite.run(blurs[0].color(), blurs[0].coc(), sceneColor, blurs[1].color(), blurs[1].coc());
}

}  // namespace velorin
