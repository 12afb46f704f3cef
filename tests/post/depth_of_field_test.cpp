// Depth of field on a striped synthetic scene whose depth puts one half at the focus distance and
// the other far behind it.
#include <algorithm>
#include <vector>

#include "demo/pass_programs.h"
#include "post/depth_of_field.h"
#include "post_fixture.h"
#include "render/diagnostics/gl_call_log.h"
#include "timeline/camera.h"

namespace velorin {

namespace {

constexpr int kW = 48, kH = 32;
constexpr float kLargestDofScale = 0.25f;  // the largest scale the cases run with

class DepthOfFieldTest : public PostTest {
protected:
    DepthOfField dof;

    void SetUp() override {
        PostTest::SetUp();
        dof.init(device(), kW, kH, kLargestDofScale, dofPrograms(shaders().programs()), quad());
    }

    // Render-target textures carry anisotropy 2, and llvmpipe's anisotropic path mixes in a
    // neighbouring row even for a 1:1 read. The dilation tests compare bytes exactly, so they give
    // the intermediate texture (read by the second draw) a plain linear sampler.
    void plainIntermediateSampling() {
        const std::vector<uint8_t> zeros(kW * kH, 0);
        device().setTextureImage(dof.dilate.intermediate.texture(0), kW, kH, kTextureR8, zeros.data(),
                                 &kDefaultSampler);
    }

    // One-pixel vertical stripes: the highest horizontal frequency an image can hold.
    static TextureHandle stripes() {
        std::vector<float> rgba;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const float v = (x % 2) ? 0.8f : 0.2f;
                rgba.insert(rgba.end(), {v, v, v, 1.0f});
            }
        return floatTexture(kW, kH, rgba, kTextureRgba16F);
    }

    // Left half at distance `nearD`, right half at `farD`.
    static TextureHandle splitDepth(float nearD, float farD) {
        std::vector<float> depth;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) depth.push_back(windowDepth(x < kW / 2 ? nearD : farD));
        return depthTexture(kW, kH, depth);
    }

    // Every pixel at `backgroundD`, one (x, y) at `pixelD`.
    static TextureHandle depthWithOnePixel(float backgroundD, int x, int y, float pixelD) {
        std::vector<float> depth(kW * kH, windowDepth(backgroundD));
        depth[y * kW + x] = windowDepth(pixelD);
        return depthTexture(kW, kH, depth);
    }

    struct Calls {
        long long draws;
        long long clears;
    };

    // One apply under the call log.
    Calls countedApply(float focus, float dofScale, TextureHandle color, TextureHandle depth) {
        Camera camera;
        camera.focusDistance = focus;
        camera.dofScale = dofScale;
        startGlCallLog();
        dof.apply(color, depth, camera, kH);
        const Calls calls{drawCalls(), glCallCount("glClear")};
        stopGlCallLog();
        return calls;
    }

    // The reach tiles, one byte each, bottom row first.
    std::vector<uint8_t> reachBytes(const CocDilatePass& pass) {
        const std::vector<uint8_t> rgba = readBytes(pass.reach.target.framebuffer, pass.tilesX, pass.tilesY);
        std::vector<uint8_t> red;
        for (size_t i = 0; i < rgba.size(); i += 4) red.push_back(rgba[i]);
        return red;
    }

    // What the composite reads of the near blur: the colour's red, green and blue, then the CoC.
    std::vector<float> nearLayer() {
        const FramebufferHandle framebuffer = dof.blurs[0].stage2.target.framebuffer;
        const std::vector<float> color = readFloats(framebuffer, kW / 2, kH / 2, 0);
        const std::vector<float> coc = readFloats(framebuffer, kW / 2, kH / 2, 1);
        std::vector<float> read;
        for (size_t i = 0; i < color.size(); i += 4) read.insert(read.end(), {color[i], color[i + 1], color[i + 2]});
        for (size_t i = 0; i < coc.size(); i += 4) read.push_back(coc[i]);
        return read;
    }

    std::vector<float> run(float focus, float dofScale, TextureHandle color, TextureHandle depth) {
        Camera camera;
        camera.focusDistance = focus;
        camera.dofScale = dofScale;
        dof.apply(color, depth, camera, kH);
        return readFloats(dof.composite.pass.target.framebuffer, kW, kH);
    }

    // Mean squared difference of horizontal neighbours (red) over columns [x0, x1).
    static float highFrequencyEnergy(const std::vector<float>& image, int x0, int x1) {
        float sum = 0.0f;
        int count = 0;
        for (int y = 2; y < kH - 2; ++y)
            for (int x = x0; x + 1 < x1; ++x) {
                const float d = image[(y * kW + x + 1) * 4] - image[(y * kW + x) * 4];
                sum += d * d;
                ++count;
            }
        return sum / static_cast<float>(count);
    }
};

TEST_F(DepthOfFieldTest, FocusPlaneStaysSharpWhileTheFarPlaneBlurs) {
    const float focus = 5.0f;
    const std::vector<float> image = run(focus, 0.25f, stripes(), splitDepth(focus, 500.0f));
    const float original = 0.6f * 0.6f;
    const float sharp = highFrequencyEnergy(image, 2, kW / 2 - 6);
    const float blurred = highFrequencyEnergy(image, kW / 2 + 6, kW - 2);
    EXPECT_NEAR(sharp, original, 0.01f);
    EXPECT_LT(blurred, 0.05f * original);
    // Blurring keeps the mean.
    EXPECT_NEAR(image[(kH / 2 * kW + kW - 8) * 4], 0.5f, 0.1f);
}

TEST_F(DepthOfFieldTest, FocusDistanceZeroBlursEverythingBehind) {
    const std::vector<float> image = run(0.0f, 0.25f, stripes(), splitDepth(5.0f, 500.0f));
    const std::vector<uint8_t> foreground = readBytes(dof.coc.pass.target.framebuffer, kW, kH, 0);
    const std::vector<uint8_t> background = readBytes(dof.coc.pass.target.framebuffer, kW, kH, 1);
    for (int i = 0; i < kW * kH; ++i) {
        ASSERT_EQ(foreground[i * 4], 0) << "pixel " << i;
        ASSERT_EQ(background[i * 4], 255) << "pixel " << i;
    }
    EXPECT_LT(highFrequencyEnergy(image, 2, kW / 2 - 6), 0.05f * 0.36f);
    EXPECT_LT(highFrequencyEnergy(image, kW / 2 + 6, kW - 2), 0.05f * 0.36f);
}

TEST_F(DepthOfFieldTest, DilationOfSizeZeroIsACopy) {
    std::vector<uint8_t> cocValues(kW * kH);
    for (int i = 0; i < kW * kH; ++i) cocValues[i] = static_cast<uint8_t>((i * 37 + (i / kW) * 11) & 0xff);
    const TextureHandle input = byteTexture(kW, kH, cocValues, kTextureR8);
    plainIntermediateSampling();
    dof.dilate.run(input, 0);
    const std::vector<uint8_t> out = readBytes(dof.dilate.finalTarget.framebuffer, kW, kH);
    for (int i = 0; i < kW * kH; ++i) ASSERT_EQ(out[i * 4], cocValues[i]) << "pixel " << i;
}

TEST_F(DepthOfFieldTest, DilationSpreadsAFullBlurOverItsRadius) {
    std::vector<uint8_t> cocValues(kW * kH, 0);
    const int cx = 20, cy = 12, size = 3;
    cocValues[cy * kW + cx] = 255;
    cocValues[cy * kW + cx + 10] = 64;  // a quarter blur reaches less than one pixel of 3
    plainIntermediateSampling();
    dof.dilate.run(byteTexture(kW, kH, cocValues, kTextureR8), size);
    const std::vector<uint8_t> out = readBytes(dof.dilate.finalTarget.framebuffer, kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool inSquare = x >= cx - size && x <= cx + size && y >= cy - size && y <= cy + size;
            const bool quarter = x == cx + 10 && y == cy;
            const int want = inSquare ? 255 : (quarter ? 64 : 0);
            ASSERT_EQ(out[(y * kW + x) * 4], want) << "pixel " << x << "," << y;
        }
}

// Gathering only as far as the CoC around each tile can reach changes no byte of the dilation, at
// a small and a large radius, while most tiles of a sparse foreground gather nothing.
TEST_F(DepthOfFieldTest, GatheringOnlyWithinReachGivesTheBytesOfTheFullGather) {
    constexpr int kWideW = 160, kWideH = 96;
    std::vector<uint8_t> cocValues(kWideW * kWideH, 0);
    cocValues[20 * kWideW + 20] = 255;
    for (int y = 60; y < 63; ++y)
        for (int x = 100; x < 105; ++x) cocValues[y * kWideW + x] = 128;
    cocValues[90 * kWideW + 150] = 30;
    cocValues[5 * kWideW + 140] = 1;  // the smallest stored CoC
    cocValues[50 * kWideW + 60] = 200;
    const TextureHandle input = byteTexture(kWideW, kWideH, cocValues, kTextureR8);
    for (int size : {3, 21}) {
        SCOPED_TRACE(size);
        DepthOfField full, limited;  // the full one never learns the reach
        full.init(device(), kWideW, kWideH, kLargestDofScale, dofPrograms(shaders().programs()), quad());
        limited.init(device(), kWideW, kWideH, kLargestDofScale, dofPrograms(shaders().programs()), quad());
        full.dilate.run(input, size);
        const std::vector<uint8_t> expected = readBytes(full.dilate.finalTarget.framebuffer, kWideW, kWideH);
        limited.dilate.drawReach(input, size);
        limited.dilate.run(input, size);
        const std::vector<uint8_t> out = readBytes(limited.dilate.finalTarget.framebuffer, kWideW, kWideH);
        for (int i = 0; i < kWideW * kWideH; ++i) ASSERT_EQ(out[i * 4], expected[i * 4]) << "pixel " << i;
        const std::vector<uint8_t> reach = reachBytes(limited.dilate);
        const int unreached = static_cast<int>(std::count(reach.begin(), reach.end(), 0));
        if (size == 3) {
            EXPECT_GE(unreached, static_cast<int>(reach.size()) / 3)
                << "the reach should leave many tiles without a gather";
        }
        EXPECT_EQ(*std::max_element(reach.begin(), reach.end()), 255);
    }
}

// The reach of a tile is the largest CoC of the tiles within size + 2 pixels of it, and nothing
// beyond; tiles cut by the image's edge take only the texels inside it.
TEST_F(DepthOfFieldTest, ReachSpreadsEachTilesLargestCocOverTheDilationRadius) {
    std::vector<uint8_t> cocValues(kW * kH, 0);
    cocValues[3 * kW + 40] = 90;  // tile (2, 0)
    cocValues[3 * kW + 41] = 60;  // the same tile: its maximum stays 90
    dof.dilate.drawReach(byteTexture(kW, kH, cocValues, kTextureR8), 3);
    ASSERT_EQ(dof.dilate.tilesX, 3);
    ASSERT_EQ(dof.dilate.tilesY, 2);
    const std::vector<uint8_t> maxima = readBytes(dof.dilate.tileMax.target.framebuffer, 3, 2);
    const uint8_t expectedMaxima[6] = {0, 0, 90, 0, 0, 0};  // bottom tile row first
    for (int t = 0; t < 6; ++t) EXPECT_EQ(maxima[t * 4], expectedMaxima[t]) << "tile " << t;
    std::vector<uint8_t> reach = reachBytes(dof.dilate);
    const uint8_t expected[6] = {0, 90, 90, 0, 90, 90};
    for (int t = 0; t < 6; ++t) EXPECT_EQ(reach[t], expected[t]) << "tile " << t;
    dof.dilate.drawReach(byteTexture(kW, kH, cocValues, kTextureR8), 15);  // 17 pixels: two tiles away
    reach = reachBytes(dof.dilate);
    for (int t = 0; t < 6; ++t) EXPECT_EQ(reach[t], 90) << "tile " << t;

    // 40 x 20: the last column of tiles is 8 pixels wide, the top row 4 high.
    constexpr int kCutW = 40, kCutH = 20;
    DepthOfField cut;
    cut.init(device(), kCutW, kCutH, kLargestDofScale, dofPrograms(shaders().programs()), quad());
    std::vector<uint8_t> corner(kCutW * kCutH, 0);
    corner[(kCutH - 1) * kCutW + kCutW - 1] = 200;
    cut.dilate.drawReach(byteTexture(kCutW, kCutH, corner, kTextureR8), 3);
    ASSERT_EQ(cut.dilate.tilesX, 3);
    ASSERT_EQ(cut.dilate.tilesY, 2);
    const std::vector<uint8_t> columns = readBytes(cut.dilate.columnMax.target.framebuffer, kCutW, 2);
    for (int i = 0; i < kCutW * 2; ++i) EXPECT_EQ(columns[i * 4], i == kCutW + kCutW - 1 ? 200 : 0) << "column " << i;
    const std::vector<uint8_t> cutMaxima = readBytes(cut.dilate.tileMax.target.framebuffer, 3, 2);
    for (int t = 0; t < 6; ++t) EXPECT_EQ(cutMaxima[t * 4], t == 5 ? 200 : 0) << "tile " << t;
}

// CoC, reach (column and tile maxima, spread along x and y), dilation, near blur, far blur (two
// stages, each after its tap image at the scale of these cases) and composite, in every frame,
// foreground or not.
constexpr long long kDrawsPerFrame = 1 + 4 + 2 + 2 + 4 + 1;

TEST_F(DepthOfFieldTest, EveryPassIsDrawnInEveryFrame) {
    constexpr float kFocus = 5.0f;
    // The foreground CoC is focus / distance - 1; stored as a byte, 1.2 / 255 rounds to 1, the
    // smallest foreground there is.
    const float justInFront = kFocus / (1.0f + 1.2f / 255.0f);
    struct Case {
        const char* name;
        float focus;
        float pixelDistance;  // of pixel (7, 5); all others lie at 500 m
        bool foreground;
    };
    const Case cases[] = {
        {"everything behind the focus plane", kFocus, 500.0f, false},
        {"one pixel on the focus plane", kFocus, kFocus, false},
        {"focus distance 0", 0.0f, 1.0f, false},
        {"one pixel with the smallest foreground CoC", kFocus, justInFront, true},
        {"one pixel well in front", kFocus, 2.0f, true},
    };
    const TextureHandle color = stripes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextureHandle depth = depthWithOnePixel(500.0f, 7, 5, c.pixelDistance);
        const Calls calls = countedApply(c.focus, 0.25f, color, depth);
        EXPECT_EQ(calls.draws, kDrawsPerFrame);
        EXPECT_EQ(calls.clears, 0);
        // The fixture itself: exactly the cases with foreground hold a foreground texel, and the
        // near layer holds some CoC exactly then.
        const std::vector<uint8_t> foreground = readBytes(dof.coc.pass.target.framebuffer, kW, kH, 0);
        EXPECT_EQ(foreground[(5 * kW + 7) * 4] != 0, c.foreground);
        const std::vector<float> near = nearLayer();
        const bool anyNear =
            std::any_of(near.end() - (kW / 2) * (kH / 2), near.end(), [](float v) { return v > 0.0f; });
        EXPECT_EQ(anyNear, c.foreground);
    }
}

// Without foreground the near blur writes the zeros the composite would read from a cleared near
// layer, also right after a frame with a foreground: the picture is the one without a near layer.
TEST_F(DepthOfFieldTest, NearLayerWithoutForegroundComposesAsACleared) {
    const float focus = 5.0f, scale = 0.25f;
    const TextureHandle color = stripes();
    countedApply(focus, scale, color, splitDepth(2.5f, 500.0f));
    const std::vector<float> blurredNear = nearLayer();
    ASSERT_NE(std::count(blurredNear.begin(), blurredNear.end(), 0.0f), static_cast<long>(blurredNear.size()))
        << "the foreground frame left no near layer to overwrite";

    countedApply(focus, scale, color, splitDepth(focus, 500.0f));
    for (const float v : nearLayer()) ASSERT_EQ(v, 0.0f);
    const std::vector<float> drawn = readFloats(dof.composite.pass.target.framebuffer, kW, kH);

    device().clear(dof.blurs[0].stage2.target.framebuffer, 0.0f, 0.0f);
    dof.composite.run(dof.blurs[0].color(), dof.blurs[0].coc(), color, dof.blurs[1].color(), dof.blurs[1].coc());
    const std::vector<float> cleared = readFloats(dof.composite.pass.target.framebuffer, kW, kH);
    ASSERT_EQ(cleared.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) ASSERT_EQ(cleared[i], drawn[i]) << "component " << i;
}

TEST_F(DepthOfFieldTest, DilationRadiusFollowsTheOutputHeight) {
    EXPECT_EQ(cocDilationSize(1080, 0.03f), 32);
    EXPECT_EQ(cocDilationSize(1080, 0.0009f), 0);
    EXPECT_EQ(cocDilationSize(720, 0.004f), 2);
}

}  // namespace

}  // namespace velorin
