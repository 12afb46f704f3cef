// Depth of field on a striped synthetic scene whose depth puts one half at the focus distance and
// the other far behind it.
#include <vector>

#include "post/depth_of_field.h"
#include "post_fixture.h"
#include "timeline/camera.h"

namespace velorin {

namespace {

constexpr int kW = 48, kH = 32;

class DepthOfFieldTest : public PostTest {
protected:
    DepthOfField dof;

    void SetUp() override {
        PostTest::SetUp();
        dof.init(device(), kW, kH, shaders().programs(), quad());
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

TEST_F(DepthOfFieldTest, DilationRadiusFollowsTheOutputHeight) {
    EXPECT_EQ(cocDilationSize(1080, 0.03f), 32);
    EXPECT_EQ(cocDilationSize(1080, 0.0009f), 0);
    EXPECT_EQ(cocDilationSize(720, 0.004f), 2);
}

}  // namespace

}  // namespace velorin
