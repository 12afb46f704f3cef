// Anti-aliasing with dither on graded (luma in alpha) images, and the anaglyph combination.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "post/anaglyph.h"
#include "post/anti_aliasing.h"
#include "post_fixture.h"

namespace velorin {

namespace {

// Runs the anti-aliasing pass on small byte images and the anaglyph pass on flat float images,
// then reads the results back. The anti-aliasing checks have to allow for the dither, which moves
// a value by up to 10 steps of 255, so they use bounds rather than exact values. The anaglyph
// checks work out the expected colour from two 3 x 3 matrices, one per eye, whose products are
// added and clamped.
constexpr int kSize = 24;

class AntiAliasingTest : public PostTest {
protected:
    AntiAliasingPass pass;
    void SetUp() override {
        PostTest::SetUp();
        pass.init(device(), kSize, kSize, shaders().program(ProgramSlot::AntiAliasing), noiseTexture(), quad());
    }
    // Both levels stay more than 10 steps from 0 and 255, so the dither is never cut off by the
    // byte range.
    static uint8_t grey(bool white) { return white ? 230 : 20; }
};

TEST_F(AntiAliasingTest, FlatRegionOnlyReceivesTheDither) {
    // Alpha is 128 as well, so the luma has no contrast and the filter has no edge to blend.
    const std::vector<uint8_t> input(kSize * kSize * 4, 128);
    pass.run(4321, byteTexture(kSize, kSize, input));
    const std::vector<uint8_t> out = readBytes(pass.pass.target.framebuffer, kSize, kSize);
    int changed = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_LE(std::abs(out[i] - 128), 10) << "component " << i;
        changed += out[i] != 128;
    }
    // A quarter of the 2304 components is 576; a pass that merely copied its input would change
    // none.
    EXPECT_GT(changed, static_cast<int>(out.size()) / 4);  // the grain is there
}

TEST_F(AntiAliasingTest, StaircaseEdgeIsSmoothed) {
    // A shallow edge quantised to whole pixels: long runs with one-pixel steps.
    std::vector<uint8_t> input;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The edge moves four texels per row: row 7 is light for x below 4, row 9 for x below
            // 12, and from row 12 on the whole row is light.
            const uint8_t v = grey(4 * (y - 6) > x);
            // The value goes into alpha too, because the filter finds edges from the luma stored
            // there.
            input.insert(input.end(), {v, v, v, v});
        }
    pass.run(0, byteTexture(kSize, kSize, input));
    const std::vector<uint8_t> out = readBytes(pass.pass.target.framebuffer, kSize, kSize);
    int intermediate = 0;
    // Dither alone reaches at most 30 from the dark level and at least 220 from the light one, so
    // values between 45 and 205 can only come from blending.
    for (int i = 0; i < kSize * kSize; ++i) intermediate += out[i * 4] > 45 && out[i * 4] < 205;
    EXPECT_GE(intermediate, kSize / 2);
    // Far from the edge the picture is untouched but for the dither.
    EXPECT_LE(std::abs(out[(2 * kSize + 20) * 4] - 20), 10);
    // Texel (2, 22) lies deep in the light area, while the one checked before it, (20, 2), lies in
    // the dark area.
    EXPECT_LE(std::abs(out[((kSize - 2) * kSize + 2) * 4] - 230), 10);
}

class AnaglyphTest : public PostTest {
protected:
    static constexpr int kW = 8, kH = 4;
    AnaglyphPass pass;
    OffscreenTarget window;
    void SetUp() override {
        PostTest::SetUp();
        pass.init(device(), shaders().program(ProgramSlot::Anaglyph), quad());
        window = floatTarget(kW, kH);
    }
    static TextureHandle flat(float r, float g, float b) {
        std::vector<float> rgba;
        for (int i = 0; i < kW * kH; ++i) rgba.insert(rgba.end(), {r, g, b, 1.0f});
        return floatTexture(kW, kH, rgba, kTextureRgba16F);
    }
    // Draws into the shared window and reads it at once, so a later call cannot alter a result
    // already returned.
    std::vector<float> combine(TextureHandle left, TextureHandle right) {
        pass.draw(window.renderTarget(), left, right);
        return readFloats(window.framebuffer, kW, kH);
    }
};

TEST_F(AnaglyphTest, IdenticalEyesFollowTheSummedMatrices) {
    // Rows are output channels and columns input channels. With the same image in both eyes the
    // matrices add up: red is 0.426 * 0.5 + 0.417 * 0.25 + 0.157 * 0.75 = 0.435.
    const float ml[3][3] = {{0.437f, 0.449f, 0.164f}, {-0.062f, -0.062f, -0.024f}, {-0.048f, -0.050f, -0.017f}};
    const float mr[3][3] = {{-0.011f, -0.032f, -0.007f}, {0.377f, 0.761f, 0.009f}, {-0.026f, -0.093f, 1.234f}};
    const float c[3] = {0.5f, 0.25f, 0.75f};
    const TextureHandle eye = flat(c[0], c[1], c[2]);
    const std::vector<float> out = combine(eye, eye);
    for (int row = 0; row < 3; ++row) {
        float want = 0.0f;
        for (int k = 0; k < 3; ++k) want += (ml[row][k] + mr[row][k]) * c[k];
        want = want < 0.0f ? 0.0f : (want > 1.0f ? 1.0f : want);
        EXPECT_NEAR(out[row], want, 1e-3f) << "channel " << row;
        // The last pixel is checked as well, to show that the draw covers the whole target.
        EXPECT_NEAR(out[(kW * kH - 1) * 4 + row], want, 1e-3f) << "channel " << row;
    }
}

// White input reduces each matrix row to its sum, and clamping does the rest. The left eye's sums
// are 1.05, -0.148 and -0.115, giving 1, 0, 0; the right eye's are -0.05, 1.147 and 1.115, giving
// 0, 1, 1. The window holds floats, so the exact values depend on the pass clamping its own
// output.
TEST_F(AnaglyphTest, LeftEyeFeedsRedAndRightEyeGreenAndBlue) {
    const TextureHandle white = flat(1, 1, 1), black = flat(0, 0, 0);
    const std::vector<float> leftOnly = combine(white, black);
    EXPECT_FLOAT_EQ(leftOnly[0], 1.0f);
    EXPECT_FLOAT_EQ(leftOnly[1], 0.0f);
    EXPECT_FLOAT_EQ(leftOnly[2], 0.0f);
    const std::vector<float> rightOnly = combine(black, white);
    EXPECT_FLOAT_EQ(rightOnly[0], 0.0f);
    EXPECT_FLOAT_EQ(rightOnly[1], 1.0f);
    EXPECT_FLOAT_EQ(rightOnly[2], 1.0f);
}

}  // namespace

}  // namespace velorin
