// Bloom, grading and the chain's skips, with flat synthetic HDR images.
#include <cmath>
#include <cstdlib>
#include <string>

#include "demo/pass_programs.h"
#include "post/post_chain.h"
#include "post_fixture.h"
#include "render/diagnostics/gl_call_log.h"

namespace velorin {

namespace {

// Recomputes the grading formula on the CPU and checks the post chain's graded target against it,
// using flat images so that a pixel's expected value depends only on the scene colour and its
// position. The fixture builds the chain once per test; tests then call the grading or the bloom
// pyramid directly, or run the whole chain into a float destination. Comparisons read the grading
// target rather than the destination, because anti-aliasing and dither come after it. Draw and
// object counts come from the GL call log, which has to be started before the measured call and
// read after it.
float hable(float x) {
    const float A = 0.15f, B = 0.50f, C = 0.10f, D = 0.20f, E = 0.02f, F = 0.30f;
    return (x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F) - E / F;
}

// Stands in for the clamping of an 8-bit target, so the CPU result can be compared with bytes
// divided by 255.
float clamp01f(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The grading of one pixel at uv, done on the CPU: rgb and luma, clamped as the 8-bit target does.
void gradePixel(const float scene[3], float u, float v, const GradingInputs& in, float out[4]) {
    const float cx = u - 0.5f, cy = v - 0.5f;
    // The falloff is k squared, so it grows with the fourth power of the distance from the centre.
    // Pixel (0, 0) of the 16 x 10 target has a squared distance of about 0.422, giving k = 1.92
    // and a divisor of about 4.69.
    const float k = 1.2f * 1.2f * 3.16f * (cx * cx + cy * cy);
    const float lift[3] = {in.lift.x, in.lift.y, in.lift.z};
    const float gamma[3] = {in.gamma.x, in.gamma.y, in.gamma.z};
    const float gain[3] = {in.gain.x, in.gain.y, in.gain.z};
    float c[3];
    // Dividing by the curve's value at 11.2 makes that input come out as 1, and the curve itself
    // gives 0 for 0. The vignette and exposure must be applied before the curve because it is not
    // linear; the 1 / 2.2 power comes last.
    for (int i = 0; i < 3; ++i) c[i] = std::pow(hable(scene[i] / (1 + k * k) * in.exposure) / hable(11.2f), 1 / 2.2f);
    // Only the grey uses clamped channels; c itself may stay above 1 and carries that excess into
    // the lift and gain.
    const float grey = 0.2126f * clamp01f(c[0]) + 0.7152f * clamp01f(c[1]) + 0.0722f * clamp01f(c[2]);
    for (int i = 0; i < 3; ++i) {
        // A factor of 1 leaves the colour as it was, apart from rounding; 0 would give plain grey.
        c[i] = grey + (c[i] - grey) * 1.0f;
        // Lift raises the dark end only: c = 0 becomes lift and c = 1 stays 1. Gain scales the
        // result before the power, so a gain of 0 gives black whatever the lift.
        c[i] = std::pow(gain[i] * (lift[i] * (1 - c[i]) + c[i]), 1 / gamma[i]);
    }
    // Luma is weighted from the unclamped channels and clamped afterwards, so a channel above 1
    // counts with its full value. Clamping the colours first would give a lower luma for bright
    // pixels.
    out[3] = clamp01f(0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]);
    for (int i = 0; i < 3; ++i) out[i] = clamp01f(c[i]);
}

// Leaves bloomColor at its default, which the tests rely on to mean no bloom; a test that wants
// bloom sets it afterwards. Fade acts through the gain alone, so 0 turns every channel black.
GradingInputs demoGrading(float exposure, float fade) {
    GradingInputs in;
    in.exposure = exposure;
    in.lift = Vec3{0.05f, 0.0f, 0.1f};
    in.gamma = Vec3{0.55f, 0.75f, 0.9f};
    in.gain = Vec3{1.02f * fade, 1.02f * fade, fade};
    in.bloomTint = Vec3{0.9f, 0.9f, 0.9f};
    return in;
}

// Keeps the image small enough to check pixel by pixel, with unequal sides so that swapped width
// and height would show.
class PostChainTest : public PostTest {
protected:
    static constexpr int kW = 16, kH = 10;
    PostChain chain;
    OffscreenTarget destination;

    void SetUp() override {
        PostTest::SetUp();
        chain.init(device(), kW, kH, postChainPrograms(shaders().programs()), noiseTexture(), quad());
        // A float destination lets a test read the final image without 8-bit rounding.
        destination = floatTarget(kW, kH);
    }

    // Stores half floats, so scene values must be exact in that format if the CPU side is to start
    // from the same numbers.
    TextureHandle flatScene(float r, float g, float b) {
        std::vector<float> rgba;
        for (int i = 0; i < kW * kH; ++i) rgba.insert(rgba.end(), {r, g, b, 1.0f});
        return floatTexture(kW, kH, rgba, kTextureRgba16F);
    }

    // Every pixel of the graded target against the CPU grading of `scene`.
    void expectGradedMatches(const float scene[3], const GradingInputs& in) {
        const std::vector<uint8_t> graded = readBytes(chain.grading.target.framebuffer, kW, kH);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                float want[4];
                // The half-pixel offset samples at pixel centres, where the vignette has to be
                // evaluated to match the drawn image.
                gradePixel(scene, (static_cast<float>(x) + 0.5f) / static_cast<float>(kW),
                           (static_cast<float>(y) + 0.5f) / static_cast<float>(kH), in, want);
                for (int c = 0; c < 4; ++c) {
                    const float got = graded[(y * kW + x) * 4 + c] / 255.0f;
                    // Allows one 8-bit step, plus a little for float error, since the two sides
                    // may round a value to neighbouring bytes.
                    EXPECT_NEAR(got, want[c], 1.01f / 255.0f) << "pixel " << x << "," << y << " channel " << c;
                }
            }
        }
    }
};

TEST_F(PostChainTest, GradingMatchesTheCpuFormulaAcrossTheImage) {
    // Values exact in half floats.
    const float scene[3] = {0.75f, 0.375f, 0.125f};
    const GradingInputs in = demoGrading(10.0f, 1.0f);
    chain.grade(flatScene(scene[0], scene[1], scene[2]), TextureHandle{}, in);
    expectGradedMatches(scene, in);

    // The corner is darker than the centre: the vignette divides it by about 1 + (1.44 * 3.16 * 0.5)^2.
    const std::vector<uint8_t> graded = readBytes(chain.grading.target.framebuffer, kW, kH);
    EXPECT_LT(graded[3], graded[((kH / 2) * kW + kW / 2) * 4 + 3]);
}

TEST_F(PostChainTest, ZeroBloomColourDrawsNoPyramidAndAddsNoBloom) {
    const float scene[3] = {4.0f, 2.0f, 1.0f};
    const TextureHandle source = flatScene(scene[0], scene[1], scene[2]);
    GradingInputs in = demoGrading(2.0f, 1.0f);

    startGlCallLog();
    chain.run(1000, destination.renderTarget(), source, in);
    const long long withoutBloom = drawCalls();
    in.bloomColor = Vec3{0.5f, 0.5f, 0.5f};
    // Without clearing, the second count would include the three draws of the first run.
    clearGlCallLog();
    chain.run(1000, destination.renderTarget(), source, in);
    const long long withBloom = drawCalls();
    stopGlCallLog();

    EXPECT_EQ(withoutBloom, 3);  // grade, anti-aliasing, copy
    // At 16 x 10 the pyramid has pixels down to 2 x 1 (level 3): three draws down, three up.
    EXPECT_EQ(chain.bloom.levelCount, 4);
    EXPECT_EQ(withBloom, 3 + 6);

    // Turning bloom off again after a run that filled the pyramid shows that its old contents are
    // not added: the CPU formula has no bloom term.
    in.bloomColor = Vec3{};
    chain.run(1000, destination.renderTarget(), source, in);
    expectGradedMatches(scene, in);
}

TEST_F(PostChainTest, PyramidDrawsEveryLevelThatHasPixelsAndNoOther) {
    // Ten levels halve 1024 x 512 down to 2 x 1. The 512 x 288 internal image of a 320 x 180 window
    // has pixels down to level 8 (2 x 1); level 9 would be 1 x 0, a framebuffer nothing can be drawn
    // into. Draws into such a level are refused with a GL error, which the fixture fails on.
    struct Case {
        int32_t width, height, levels;
    };
    // The source keeps the fixture's 16 x 10 size for both cases; the number of draws must follow
    // the pyramid's own size.
    const TextureHandle source = flatScene(1.0f, 1.0f, 1.0f);
    for (const Case& c : {Case{1024, 512, 10}, Case{512, 288, 9}}) {
        SCOPED_TRACE(c.height);
        BloomPyramid pyramid;
        pyramid.init(device(), c.width, c.height, shaders().program(ProgramSlot::BloomDownsample),
                     shaders().program(ProgramSlot::BloomUpsample), quad());
        EXPECT_EQ(pyramid.levelCount, c.levels);
        startGlCallLog();
        // The last upward draw ends in level 0, so its first texture is the result handed to
        // grading.
        EXPECT_EQ(pyramid.run(source, Vec3{1.0f, 1.0f, 1.0f}), pyramid.levels[0].textures[0]);
        const long long draws = drawCalls();
        stopGlCallLog();
        // One draw for each step down and one for each step up: 10 levels take 18 draws, 9 take
        // 16.
        EXPECT_EQ(draws, 2 * (c.levels - 1));
    }
}

TEST_F(PostChainTest, BloomBrightensTheGradedImage) {
    const TextureHandle source = flatScene(0.25f, 0.25f, 0.25f);
    GradingInputs in = demoGrading(2.0f, 1.0f);
    chain.grade(source, TextureHandle{}, in);
    const std::vector<uint8_t> plain = readBytes(chain.grading.target.framebuffer, kW, kH);
    in.bloomColor = Vec3{1.0f, 1.0f, 1.0f};
    // The pyramid must be drawn before grading can sample it. The tint goes into the pyramid,
    // while bloomColor reaches the grading through its inputs.
    chain.grade(source, chain.bloom.run(source, in.bloomTint), in);
    const std::vector<uint8_t> bloomed = readBytes(chain.grading.target.framebuffer, kW, kH);
    const int centre = ((kH / 2) * kW + kW / 2) * 4;
    // Compares luma near the centre, where the vignette is weakest; the margin of 5 steps keeps
    // rounding from passing as bloom.
    EXPECT_GT(bloomed[centre + 3], plain[centre + 3] + 5);
}

TEST_F(PostChainTest, FadeZeroIsBlackUpToTheDither) {
    const TextureHandle source = flatScene(8.0f, 4.0f, 2.0f);
    const GradingInputs in = demoGrading(10.0f, 0.0f);
    chain.run(5000, destination.renderTarget(), source, in);
    const std::vector<uint8_t> graded = readBytes(chain.grading.target.framebuffer, kW, kH);
    // Zero gain makes the power's base 0, so even the bright scene and the non-zero lift must give
    // exact zeros, luma included.
    for (uint8_t v : graded) ASSERT_EQ(v, 0);
    const std::vector<float> shown = readFloats(destination.framebuffer, kW, kH);
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i % 4 != 3) {
            // The grain reaches 10 / 255 at most, and the extra half step covers rounding. Alpha
            // is left out.
            ASSERT_LE(shown[i], 10.5f / 255.0f) << "component " << i;
        }
    }
}

TEST_F(PostChainTest, AFrameCreatesNoGlObjects) {
    const TextureHandle source = flatScene(1.0f, 1.0f, 1.0f);
    GradingInputs in = demoGrading(10.0f, 1.0f);
    in.bloomColor = Vec3{0.1f, 0.1f, 0.1f};
    // Logging starts after the source texture exists, so that the test's own upload is not counted
    // as the frame's. Bloom is on, so the pyramid's draws are covered too.
    startGlCallLog();
    chain.run(0, destination.renderTarget(), source, in);
    const long long created = glCallCount("glGenTextures") + glCallCount("glTexImage2D") +
                              glCallCount("glGenFramebuffers") + glCallCount("glCreateProgram") +
                              glCallCount("glGenBuffers");
    const long long draws = drawCalls();
    stopGlCallLog();
    EXPECT_EQ(created, 0);
    // Shows that the log was recording; otherwise the zero above would prove nothing.
    EXPECT_GT(draws, 0);
}

TEST_F(PostChainTest, GradingInputsFollowTheCurves) {
    struct Case {
        float t, exposure, fade;
        Vec3 bloomColor;
    };
    // The rows cover both ends and the middle of a fade, and both bloom colours. At 27000 the fade
    // is 0.5, so gain.x should be 0.51 and gain.z 0.5.
    const Case cases[] = {
        {0.0f, 10.0f, 0.0f, {0.12f, 0.1425f, 0.15f}},     {19000.0f, 10.0f, 1.0f, {0.12f, 0.1425f, 0.15f}},
        {27000.0f, 10.0f, 0.5f, {0.12f, 0.1425f, 0.15f}}, {53001.0f, 10.0f, 0.0f, {0.1f, 0.075f, 0.06f}},
        {100000.0f, 1.8f, 1.0f, {0.1f, 0.075f, 0.06f}},   {140000.0f, 2.0f, 1.0f, {0.1f, 0.075f, 0.06f}},
    };
    for (const Case& c : cases) {
        const GradingInputs in = gradingInputsAt(c.t);
        const std::string at = "t = " + std::to_string(c.t);
        EXPECT_FLOAT_EQ(in.exposure, c.exposure) << at;
        EXPECT_NEAR(in.gain.x, 1.02f * c.fade, 1e-5f) << at;
        EXPECT_NEAR(in.gain.z, c.fade, 1e-5f) << at;
        EXPECT_NEAR(in.bloomColor.x, c.bloomColor.x, 1e-5f) << at;
        EXPECT_NEAR(in.bloomColor.y, c.bloomColor.y, 1e-5f) << at;
        EXPECT_NEAR(in.bloomColor.z, c.bloomColor.z, 1e-5f) << at;
        EXPECT_FLOAT_EQ(in.bloomTint.x, 0.9f) << at;
    }
}

}  // namespace

}  // namespace velorin
