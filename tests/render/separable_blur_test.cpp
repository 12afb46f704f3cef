// The separable blur pass with the real blur programs: which texel each draw steps by, where the
// image and the intermediate live, and that the caller's uniforms reach both draws.
#include <cmath>
#include <string>
#include <vector>

#include "geometry/mesh_builder.h"
#include "geometry/mesh_table.h"
#include "render/diagnostics/shader_check.h"
#include "render/formats.h"
#include "render/separable_blur.h"
#include "render/uniform.h"
#include "render_fixture.h"
#include "shaders/embedded_shaders.h"

namespace velorin {

namespace {

// The 9-tap kernel's weights at distances 0..4 (binomial 924, 792, 495, 220, 66 over 4070).
constexpr float kWeights[5] = {0.2270270270f, 0.1945945946f, 0.1216216216f, 0.0540540541f, 0.0162162162f};

float kernel(int d) { return std::abs(d) <= 4 ? kWeights[std::abs(d)] : 0.0f; }

class SeparableBlurTest : public RenderDeviceTest {
protected:
    GeometryRef quad;

    void SetUp() override {
        RenderDeviceTest::SetUp();
        MeshBuilder builder(4);
        fullScreenQuad(builder);
        quad.mesh = device.createMesh();
        quad.count =
            uploadMesh(device, quad.mesh, builder, glenum::kQuads, kMaskPositionTexCoord, PositionTexCoordLayout);
    }

    ProgramHandle blurProgram(const char* fragmentFile) {
        return makeProgram(findEmbeddedShader("00_fullscreen_vs.glsl"), findEmbeddedShader(fragmentFile));
    }

    // RGBA32F, zero except for 1 in every channel at the given texel.
    TextureHandle impulseImage(int width, int height, int x, int y) {
        std::vector<float> texels(static_cast<size_t>(width) * height * 4, 0.0f);
        for (int c = 0; c < 4; ++c) texels[(static_cast<size_t>(y) * width + x) * 4 + c] = 1.0f;
        const TextureHandle texture = device.createTexture();
        device.setTextureImage(texture, width, height, kTextureRgba32F, texels.data(), &kDefaultSampler);
        return texture;
    }

    // RGBA32F array of `layers`, zero except for 1 in every channel at (x + layer, y) of each layer.
    TextureHandle impulseLayers(int width, int height, int layers, int x, int y) {
        const size_t layerTexels = static_cast<size_t>(width) * height;
        std::vector<float> texels(layerTexels * layers * 4, 0.0f);
        for (int layer = 0; layer < layers; ++layer)
            for (int c = 0; c < 4; ++c)
                texels[(layer * layerTexels + static_cast<size_t>(y) * width + x + layer) * 4 + c] = 1.0f;
        const TextureHandle texture = device.createTexture();
        device.setTextureArrayImage(texture, width, height, layers, kTextureRgba32F, texels.data(), kDefaultSampler);
        return texture;
    }

    // Red channel of the pass's image after the blur, bottom row first.
    std::vector<float> readImage(const SeparableBlurPass& pass) { return readRed(pass.finalTarget); }

    std::vector<float> readRed(const OffscreenTarget& target) {
        const int w = target.width, h = target.height;
        std::vector<float> rgba(static_cast<size_t>(w) * h * 4);
        device.bindFramebuffer(target.framebuffer);
        readFramebufferRgba32f(0, 0, w, h, rgba.data());
        std::vector<float> red(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < red.size(); ++i) red[i] = rgba[i * 4];
        return red;
    }
};

// The shadow maps' blur: one layer of an array texture, in place, through a one-layer intermediate.
TEST_F(SeparableBlurTest, GaussianSpreadsAnImpulseByOneTexelPerTapAlongEachAxisOfItsLayer) {
    // Sizes differ per axis so that a step taken from the wrong side's size lands between texels.
    struct Case {
        int width, height;
        bool sharedIntermediate;
    };
    const Case cases[] = {{16, 16, true}, {24, 12, false}, {12, 20, true}};
    constexpr int kLayers = 3, kLayer = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const int cx = c.width / 2 - 1, cy = c.height / 2;
        const TextureHandle image = impulseLayers(c.width, c.height, kLayers, cx, cy);
        const TextureHandle shared = c.sharedIntermediate
                                         ? createTextureArrayStorage(device, c.width, c.height, 1, kTextureRgba32F)
                                         : TextureHandle{};
        SeparableBlurPass pass;
        pass.init(device, blurProgram("15_gaussian_blur_fs.glsl"), image, shared, c.width, c.height, kTextureRgba32F,
                  quad, kLayer);

        // The image is blurred in place; the intermediate is the given texture or one of its own,
        // an array texture either way.
        EXPECT_EQ(pass.finalTarget.textures[0], image);
        if (c.sharedIntermediate)
            EXPECT_EQ(pass.intermediateTarget.textures[0], shared);
        else
            EXPECT_NE(pass.intermediateTarget.textures[0], image);
        EXPECT_EQ(device.textures[pass.intermediateTarget.textures[0]].layers, 1);
        EXPECT_EQ(pass.intermediateTarget.width, c.width);
        EXPECT_EQ(pass.intermediateTarget.height, c.height);

        pass.run();
        const std::vector<float> out = readImage(pass);
        const int x0 = cx + kLayer;  // the impulse of this layer
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_NEAR(out[static_cast<size_t>(y) * c.width + x], kernel(x - x0) * kernel(y - cy), 1e-6f)
                    << "at " << x << ", " << y;
        // The other layers keep their impulses.
        for (int layer : {0, 2}) {
            OffscreenTarget other;
            const TextureFormat formats[1] = {kTextureRgba32F};
            const int layers[1] = {layer};
            other.init(device, c.width, c.height, 1, &image, formats, layers);
            const std::vector<float> kept = readRed(other);
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    ASSERT_EQ(kept[static_cast<size_t>(y) * c.width + x], x == cx + layer && y == cy ? 1.0f : 0.0f)
                        << "layer " << layer << " at " << x << ", " << y;
        }
    }
}

TEST_F(SeparableBlurTest, CallerUniformsReachBothDraws) {
    // The depth-aware program with a depth map whose lower-left quadrant is near and the rest far:
    // an impulse in the corner of that quadrant stays inside it only when the draws see the depth
    // map and the edge sharpness. Without them more than half of its light would cross the edges.
    constexpr int kSize = 16;
    const int corner = kSize / 2 - 1;
    std::vector<float> depth(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) depth[y * kSize + x] = (x <= corner && y <= corner) ? 0.5f : 0.999f;
    const TextureHandle depthMap = device.createTexture();
    device.setTextureImage(depthMap, kSize, kSize, kTextureR32F, depth.data(), &kDefaultSampler);
    const Uniform edges[3] = {makeUniform1f("sharpness", 1000.0f), makeUniform1f("zNear", 0.1f),
                              makeUniformTexture("depthMap", depthMap)};

    SeparableBlurPass pass;
    pass.init(device, blurProgram("17_depth_aware_blur_fs.glsl"), impulseImage(kSize, kSize, corner, corner),
              TextureHandle{}, kSize, kSize, kTextureRgba32F, quad);
    pass.run(edges, 3);
    const std::vector<float> out = readImage(pass);

    float inside = 0.0f, across = 0.0f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) (x <= corner && y <= corner ? inside : across) += out[y * kSize + x];
    EXPECT_GT(inside, 0.3f);
    EXPECT_LT(across, 0.01f * inside);
    // Inside, both axes still spread it.
    EXPECT_GT(out[corner * kSize + corner - 1], 0.0f);
    EXPECT_GT(out[(corner - 1) * kSize + corner], 0.0f);

    // A program keeps uniform values between draws, so the picture alone cannot show that the
    // second draw set them again: its list must hold them, with its own direction last.
    const UniformList& last = pass.state.uniforms;
    std::vector<std::string> names;
    for (int i = 0; i < last.count; ++i) names.push_back(last.items[i].name);
    const std::vector<std::string> tail(names.end() - 6, names.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"pass", "texture0", "sharpness", "zNear", "depthMap", "direction"}));
    EXPECT_EQ(last.items[last.count - 1].values.f[0], 0.0f);
    EXPECT_EQ(last.items[last.count - 1].values.f[1], 1.0f / kSize);
}

}  // namespace

}  // namespace velorin
