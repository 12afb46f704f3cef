// The full-screen fragment sources drawn on small targets with synthetic inputs, compared with a
// CPU evaluation of what each pass is meant to compute.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "glsl_probe.h"

namespace velorin {

namespace {

float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Same formula as GLSL's mix(): t is not clamped, so callers clamp it where the shader would.
float mixf(float a, float b, float t) { return a + (b - a) * t; }

// One half of a symmetric nine-tap kernel, indexed by distance from the centre. The weights equal
// 924, 792, 495, 220 and 66 divided by 4070; the centre plus twice the other four gives 1, so a
// flat image keeps its brightness.
const float kGaussian[5] = {0.2270270270f, 0.1945945946f, 0.1216216216f, 0.0540540541f, 0.0162162162f};

// Reads one channel from rows of four-float pixels. With width 8, pixel (2, 1), channel 3 is
// element (8 + 2) * 4 + 3 = 43.
float at(const std::vector<float>& pixels, int width, int x, int y, int channel) {
    return pixels[(static_cast<size_t>(y) * width + x) * 4 + channel];
}

// Flat inputs leave the vignette as the one thing that varies between pixels, so the CPU loop
// below can follow the whole grading chain per pixel. The channels of lift, gamma and gain are not
// all alike, which exposes a channel mix-up.
TEST_F(GlslProbeTest, GradingOfAFlatColourFollowsTheCurve) {
    const int w = 8, h = 6;
    const float scene[3] = {0.8f, 0.5f, 0.2f}, bloom[3] = {0.3f, 0.2f, 0.1f};
    const float bloomColor = 0.6f, exposure = 1.7f, vignetting = 1.2f, saturation = 0.8f;
    const float lift[3] = {0.05f, 0.0f, 0.1f}, gamma[3] = {0.55f, 0.75f, 0.9f}, gain[3] = {1.02f, 1.02f, 1.0f};
    auto pixels = runFullscreen(
        "06_grading_fs.glsl", w, h,
        {makeUniformTexture("texture0", makeFlatTexture(w, h, scene[0], scene[1], scene[2], 1)),
         makeUniformTexture("texture1", makeFlatTexture(w, h, bloom[0], bloom[1], bloom[2], 1)),
         makeUniform1f("exposure", exposure), makeUniform1f("vignetting", vignetting),
         makeUniform1f("saturation", saturation), makeUniform3f("bloomColor", bloomColor, bloomColor, bloomColor),
         makeUniform3f("lift", lift[0], lift[1], lift[2]), makeUniform3f("gamma", gamma[0], gamma[1], gamma[2]),
         makeUniform3f("gain", gain[0], gain[1], gain[2])});
    ASSERT_EQ(pixels.size(), static_cast<size_t>(w * h * 4));

    // Filmic tone curve. At x = 0 the fraction reduces to E / F, so black stays black.
    auto hable = [](float x) {
        const float A = 0.15f, B = 0.50f, C = 0.10f, D = 0.20f, E = 0.02f, F = 0.30f;
        return (x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F) - E / F;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float cx = pixelCentre(x, w) - 0.5f, cy = pixelCentre(y, h) - 0.5f;
            // Grows with the squared distance from the middle of the picture. The corner pixel
            // centre lies 0.4375 and about 0.4167 away, giving k of about 1.66 and a divisor 1 + k
            // * k of about 3.76.
            float k = vignetting * vignetting * 3.16f * (cx * cx + cy * cy);
            float c[3];
            for (int i = 0; i < 3; ++i) {
                // Bloom is added before the division, so the vignette darkens it together with the
                // scene.
                float v = (scene[i] + bloom[i] * bloomColor) / (1 + k * k);
                // Dividing by the curve's value at 11.2 maps an exposed input of 11.2 to exactly
                // 1.
                v = hable(v * exposure) / hable(11.2f);
                c[i] = std::pow(v, 1 / 2.2f);
            }
            // The grey level is taken from clamped channels, while the colours mixed with it below
            // stay unclamped.
            float grey = 0.2126f * clampf(c[0], 0, 1) + 0.7152f * clampf(c[1], 0, 1) + 0.0722f * clampf(c[2], 0, 1);
            for (int i = 0; i < 3; ++i) {
                // Saturation 0 would give plain grey and 1 the unchanged colour; 0.8 moves each
                // channel a fifth of the way to grey.
                c[i] = mixf(grey, c[i], saturation);
                // Lift raises dark values most: an input of 0 becomes lift, an input of 1 stays 1.
                // Gain scales that result, and the power comes last.
                c[i] = std::pow(gain[i] * (lift[i] * (1 - c[i]) + c[i]), 1 / gamma[i]);
            }
            // Alpha carries the luma of the finished colour, with different weights from the grey
            // used for saturation.
            float luma = 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
            std::string where = "pixel " + std::to_string(x) + "," + std::to_string(y);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(at(pixels, w, x, y, i), c[i], 2e-4f) << where;
            EXPECT_NEAR(at(pixels, w, x, y, 3), luma, 2e-4f) << where;
        }
    }
    // Vignetting darkens the corners against the centre.
    EXPECT_LT(at(pixels, w, 0, 0, 3), at(pixels, w, w / 2, h / 2, 3));
}

// Gain multiplies the lifted value, so even the non-zero lift of 0.05 and 0.1 vanishes. Zero to a
// positive power is zero, and so is the luma in alpha, which is why all four channels are compared
// exactly.
TEST_F(GlslProbeTest, GradingWithZeroGainIsBlack) {
    auto pixels =
        runFullscreen("06_grading_fs.glsl", 4, 4,
                      {makeUniformTexture("texture0", makeFlatTexture(4, 4, 5, 3, 1, 1)),
                       makeUniformTexture("texture1", makeFlatTexture(4, 4, 1, 1, 1, 1)), makeUniform1f("exposure", 1),
                       makeUniform1f("vignetting", 1.2f), makeUniform1f("saturation", 1),
                       makeUniform3f("bloomColor", 1, 1, 1), makeUniform3f("lift", 0.05f, 0, 0.1f),
                       makeUniform3f("gamma", 0.55f, 0.75f, 0.9f), makeUniform3f("gain", 0, 0, 0)});
    ASSERT_FALSE(pixels.empty());
    for (float v : pixels) EXPECT_EQ(v, 0.0f);
}

TEST_F(GlslProbeTest, AnaglyphOfIdenticalEyesFollowsTheSummedMatrices) {
    // The two eyes hold different colours, so exchanged textures or matrices would change the
    // result.
    const float left[3] = {0.2f, 0.5f, 0.8f}, right[3] = {0.6f, 0.3f, 0.1f};
    // Each row gives one output channel and each column weights one channel of that eye.
    const float Ml[3][3] = {{0.437f, 0.449f, 0.164f}, {-0.062f, -0.062f, -0.024f}, {-0.048f, -0.050f, -0.017f}};
    const float Mr[3][3] = {{-0.011f, -0.032f, -0.007f}, {0.377f, 0.761f, 0.009f}, {-0.026f, -0.093f, 1.234f}};
    auto pixels =
        runFullscreen("07_anaglyph_fs.glsl", 2, 2,
                      {makeUniformTexture("texture0", makeFlatTexture(2, 2, left[0], left[1], left[2], 1)),
                       makeUniformTexture("texture1", makeFlatTexture(2, 2, right[0], right[1], right[2], 1))});
    ASSERT_FALSE(pixels.empty());
    for (int row = 0; row < 3; ++row) {
        float v = 0;
        for (int i = 0; i < 3; ++i) v += Ml[row][i] * left[i] + Mr[row][i] * right[i];
        // All three sums fall inside 0 to 1 (red comes to about 0.426), so the clamp cannot hide a
        // wrong term. One pixel is enough because the inputs are flat.
        EXPECT_NEAR(pixels[row], clampf(v, 0, 1), 1e-5f) << "channel " << row;
    }
    // Left feeds red: a black right eye still gives red from the left image.
    auto leftOnly = runFullscreen("07_anaglyph_fs.glsl", 2, 2,
                                  {makeUniformTexture("texture0", makeFlatTexture(2, 2, 1, 1, 1, 1)),
                                   makeUniformTexture("texture1", makeFlatTexture(2, 2, 0, 0, 0, 1))});
    ASSERT_FALSE(leftOnly.empty());
    // The left matrix rows sum to 1.05, -0.148 and -0.115 for white, so here the clamp does decide
    // all three channels: red becomes 1, green and blue become 0.
    EXPECT_NEAR(leftOnly[0], 1.0f, 1e-5f);
    EXPECT_EQ(leftOnly[1], 0.0f);
    EXPECT_EQ(leftOnly[2], 0.0f);
}

TEST_F(GlslProbeTest, CircleOfConfusionSplitsAroundTheFocusDistance) {
    // Window depths of points at distances d with near 0.1 and an infinite far plane.
    const float focus = 2.0f;
    // Two points in front of the focus distance, one exactly on it and one behind it.
    const float distances[4] = {0.5f, 1.0f, 2.0f, 8.0f};
    std::vector<float> depth;
    for (float d : distances) depth.insert(depth.end(), {1 - 0.1f / d, 0, 0, 1});
    std::vector<Uniform> uniforms = {makeUniformTexture("depthMap", makeTexture(4, 1, depth)),
                                     makeUniform2f("cocMAD", 10 * focus, 1 - 10 * focus)};
    // The two calls differ in the last argument alone, which picks the output to read back: 0 for
    // the foreground, 1 for the background.
    auto fg = runFullscreen("08_coc_fs.glsl", 4, 1, uniforms, 2, 0);
    auto bg = runFullscreen("08_coc_fs.glsl", 4, 1, uniforms, 2, 1);
    ASSERT_FALSE(fg.empty());
    ASSERT_FALSE(bg.empty());
    for (int i = 0; i < 4; ++i) {
        float coc = 1 - focus / distances[i];
        // The signed value is split by sign, so at least one side is zero. Distance 0.5 gives -3,
        // clamped to a foreground of 1; distance 2 gives zero on both sides.
        EXPECT_NEAR(fg[i * 4], clampf(-coc, 0, 1), 1e-4f) << "distance " << distances[i];
        EXPECT_NEAR(bg[i * 4], clampf(coc, 0, 1), 1e-4f) << "distance " << distances[i];
    }
}

TEST_F(GlslProbeTest, DilationSpreadsACocOnlyAsFarAsItsRadius) {
    // One pixel of CoC 0.55 in a row; with size 6 it reaches 3.3 pixels, so 3 either side. The
    // reach texture (one texel: the tile's largest reachable CoC) bounds the gather: a full or an
    // exact reach changes nothing, a reach of 0 gathers nothing and keeps each pixel's own CoC.
    const int w = 15;
    std::vector<float> coc(w * 4, 0.0f);
    // Pixel 7 is the middle of the 15, so the spread meets neither end of the row.
    coc[7 * 4] = 0.55f;
    // Runs one horizontal pass. The tile size of 16 exceeds the 15-pixel width, so the single
    // texel of reachTiles covers the whole row.
    auto dilate = [&](int size, float reach) {
        return runFullscreen(
            "09_coc_dilate_fs.glsl", w, 1,
            {makeUniformTexture("texture0", makeTexture(w, 1, coc)),
             makeUniformTexture("reachTiles", makeFlatTexture(1, 1, reach, 0, 0, 0)), makeUniformInt("tileSize", 16),
             makeUniformInt("size", size), makeUniform2f("direction", 1, 0)});
    };
    for (float reach : {1.0f, 0.55f}) {
        auto pixels = dilate(6, reach);
        ASSERT_FALSE(pixels.empty());
        // Covered pixels take the full 0.55, not a share of it: this is a maximum, not an average.
        // Pixels 4 to 10 are covered, 3 and 11 are not.
        for (int x = 0; x < w; ++x)
            EXPECT_NEAR(pixels[x * 4], std::abs(x - 7) <= 3 ? 0.55f : 0.0f, 1e-5f) << "reach " << reach << ", x " << x;
    }
    auto cut = dilate(6, 0.0f);
    ASSERT_FALSE(cut.empty());
    for (int x = 0; x < w; ++x) EXPECT_NEAR(cut[x * 4], x == 7 ? 0.55f : 0.0f, 1e-5f) << "x " << x;

    auto copy = dilate(0, 1.0f);
    ASSERT_FALSE(copy.empty());
    for (int x = 0; x < w; ++x) EXPECT_EQ(copy[x * 4], coc[x * 4]) << "size 0 copies, x " << x;
}

// The blur reads the layer it is given: layer 1 holds the impulse, layers 0 and 2 a flat 0.5.
TEST_F(GlslProbeTest, GaussianBlurSpreadsAnImpulseByTheBinomialWeights) {
    // With the impulse at pixel 5 the four-tap reach ends at 1 and 9, so no edge handling takes
    // part and the outermost pixels must stay 0.
    const int w = 11;
    std::vector<float> layers(3 * w * 4, 0.5f);
    // Layers follow one another in the vector, w * 4 floats each, so this clears layer 1 and
    // leaves its neighbours at 0.5. Reading either neighbour would return 0.5 everywhere instead
    // of the kernel.
    std::fill(layers.begin() + w * 4, layers.begin() + 2 * w * 4, 0.0f);
    for (int c = 0; c < 4; ++c) layers[(w + 5) * 4 + c] = 1.0f;
    auto pixels =
        runFullscreen("15_gaussian_blur_fs.glsl", w, 1,
                      {makeUniformInt("pass", 0), makeUniformTexture("texture0", makeArrayTexture(w, 1, 3, layers)),
                       makeUniformInt("layer", 1), makeUniform2f("direction", 1.0f / w, 0)});
    ASSERT_FALSE(pixels.empty());
    float sum = 0;
    for (int x = 0; x < w; ++x) {
        int k = std::abs(x - 5);
        float expected = k <= 4 ? kGaussian[k] : 0.0f;
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(pixels[x * 4 + c], expected, 1e-5f) << "x " << x;
        sum += pixels[x * 4];
    }
    // The whole kernel fits in the row, so the blurred impulse must keep its total.
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
}

TEST_F(GlslProbeTest, DepthAwareBlurKeepsLightOffTheFarSideOfAnEdge) {
    // Left half near (distance 1), right half far (distance 10): the taps across the edge lose
    // weight by 1 + sharpness x relative difference.
    const int w = 12;
    const float zNear = 0.1f, sharpness = 37.0f;
    std::vector<float> image(w * 4, 0.0f), depth(w * 4, 0.0f), dist(w);
    for (int x = 0; x < w; ++x) {
        dist[x] = x < 6 ? 1.0f : 10.0f;
        // Same depth encoding as in the circle of confusion test: 0.9 for the near half and 0.99
        // for the far half.
        depth[x * 4] = 1 - zNear / dist[x];
        image[x * 4] = x == 4 ? 1.0f : 0.0f;  // a bright pixel just left of the edge
    }
    auto pixels = runFullscreen(
        "17_depth_aware_blur_fs.glsl", w, 1,
        {makeUniformInt("pass", 0), makeUniform1f("sharpness", sharpness), makeUniform1f("zNear", zNear),
         makeUniformTexture("texture0", makeTexture(w, 1, image)),
         makeUniformTexture("depthMap", makeTexture(w, 1, depth)), makeUniform2f("direction", 1.0f / w, 0)});
    ASSERT_FALSE(pixels.empty());
    for (int x = 0; x < w; ++x) {
        float sumColour = 0, sumWeight = 0;
        for (int i = -4; i <= 4; ++i) {
            // Taps beyond the row repeat its end pixel: at x = 0 the four taps to the left all
            // read pixel 0.
            int xi = std::clamp(x + i, 0, w - 1);
            // Dividing by the larger distance keeps the result between 0 and 1 and the same in
            // both directions. Across this edge it is 9 / 10, so a tap's weight is divided by 1 +
            // 37 * 0.9 = 34.3.
            float rel = std::fabs(dist[x] - dist[xi]) / std::max(dist[x], dist[xi]);
            float weight = kGaussian[std::abs(i)] / (1 + sharpness * rel);
            sumColour += image[xi * 4] * weight;
            sumWeight += weight;
        }
        // Dividing by the weights actually used makes up for the suppressed taps; without it
        // pixels beside the edge would turn darker.
        EXPECT_NEAR(pixels[x * 4], sumColour / sumWeight, 1e-4f) << "x " << x;
    }
    // Pixel 6 is two steps from the bright pixel but across the edge and gets about 0.006; pixel
    // 3, one step away on the same side, gets about 0.21.
    EXPECT_LT(pixels[6 * 4], 0.2f * pixels[3 * 4]);  // across the edge much less than beside it
}

TEST_F(GlslProbeTest, DepthOfFieldCompositeLayersBackgroundThenForeground) {
    const float scene[3] = {0.2f, 0.4f, 0.6f}, nearC[3] = {0.9f, 0.1f, 0.1f}, farC[3] = {0.1f, 0.8f, 0.3f};
    struct Case {
        float nearCoc, farCoc;
    };
    // The pairs cover no blur at all, a partial and a saturated background, both layers together,
    // and a foreground that hides everything.
    for (Case c : {Case{0, 0}, Case{0, 0.1f}, Case{0, 0.5f}, Case{0.3f, 0.1f}, Case{1, 1}}) {
        // Layer colours arrive premultiplied by their CoC.
        auto pixels = runFullscreen(
            "12_dof_composite_fs.glsl", 2, 2,
            {makeUniformTexture("texture0", makeFlatTexture(2, 2, nearC[0] * c.nearCoc, nearC[1] * c.nearCoc,
                                                            nearC[2] * c.nearCoc, 1)),
             makeUniformTexture("texture1", makeFlatTexture(2, 2, c.nearCoc, 0, 0, 1)),
             makeUniformTexture("texture2", makeFlatTexture(2, 2, scene[0], scene[1], scene[2], 1)),
             makeUniformTexture("texture3",
                                makeFlatTexture(2, 2, farC[0] * c.farCoc, farC[1] * c.farCoc, farC[2] * c.farCoc, 1)),
             makeUniformTexture("texture4", makeFlatTexture(2, 2, c.farCoc, 0, 0, 1))});
        ASSERT_FALSE(pixels.empty());
        for (int i = 0; i < 3; ++i) {
            // Background opacity is four times its CoC, so it is full from 0.25 upwards. Dividing
            // the premultiplied colour by its CoC restores farC; at CoC 0 the mix weight is 0 and
            // the substituted colour has no effect.
            float v = mixf(scene[i], c.farCoc > 0 ? farC[i] : 0, clampf(4 * c.farCoc, 0, 1));
            // The foreground goes over that result, weighted by its own CoC. For near 0.3 and far
            // 0.1, red goes from 0.2 to 0.16 with the background and then to 0.382.
            v = mixf(v, c.nearCoc > 0 ? nearC[i] : 0, c.nearCoc);
            EXPECT_NEAR(pixels[i], v, 1e-5f) << "near " << c.nearCoc << " far " << c.farCoc << " channel " << i;
        }
    }
}

TEST_F(GlslProbeTest, OverlayColoursTheMaskAndHasNoShadowWithoutOffset) {
    // Half-covered mask everywhere: colour is the premultiplied mix, un-premultiplied again.
    const float fg[4] = {1.0f, 0.8f, 0.2f, 1.0f}, bg[4] = {0.1f, 0.2f, 0.9f, 0.25f};
    const float mask = 0.5f, opacity = 0.7f;
    auto pixels = runFullscreen(
        "14_overlay_shadow_fs.glsl", 4, 4,
        {makeUniform2f("position", 0, 0), makeUniform2f("scale", 1, 1), makeUniform1f("opacity", opacity),
         makeUniform4f("fgColor", fg[0], fg[1], fg[2], fg[3]), makeUniform4f("bgColor", bg[0], bg[1], bg[2], bg[3]),
         makeUniform3f("shadowColor", 0, 0, 0), makeUniform2f("shadowOffset", 0, 0),
         makeUniformTexture("texture0", makeFlatTexture(4, 4, mask, 0, 0, 1))});
    ASSERT_FALSE(pixels.empty());
    // The mask blends alpha from 0.25 to 1, which gives 0.625 at one half.
    float a = mixf(bg[3], fg[3], mask);
    for (int i = 0; i < 3; ++i) {
        // For red this is the mean of 0.025 and 1, or 0.5125; divided by 0.625 it gives 0.82,
        // where a plain average would give 0.55.
        float premultiplied = mixf(bg[i] * bg[3], fg[i] * fg[3], mask);
        EXPECT_NEAR(pixels[i], premultiplied / a, 1e-5f) << "channel " << i;
    }
    // Opacity scales alpha alone and leaves the colour as it is: 0.625 * 0.7 = 0.4375.
    EXPECT_NEAR(pixels[3], a * opacity, 1e-5f);
}

TEST_F(GlslProbeTest, FxaaLeavesFlatAreasAloneButForABoundedDither) {
    const int w = 8, h = 8;
    // Random texture with varied values so that the dither really moves pixels.
    std::vector<float> noise;
    for (int i = 0; i < 256 * 256; ++i) {
        // 7919 is odd, so any 256 consecutive values of i visit each of the 256 levels once. The
        // largest product, about 519 million, still fits in an int.
        float v = static_cast<float>((i * 7919) % 256) / 255.0f;
        noise.insert(noise.end(), {v, 1 - v, v * v, std::fmod(v * 3.7f, 1.0f)});
    }
    const float grey = 0.4f;
    auto pixels =
        runFullscreen("04_fxaa_fs.glsl", w, h,
                      {makeUniform1f("time", 1.234f), makeUniformTexture("randomTexture", makeTexture(256, 256, noise)),
                       makeUniformTexture("texture0", makeFlatTexture(w, h, grey, grey, grey, grey))});
    ASSERT_FALSE(pixels.empty());
    bool moved = false;
    for (float v : pixels) {
        // The limit of ten 8-bit steps, about 0.039, applies to all four channels; the small extra
        // term covers rounding.
        EXPECT_LE(std::fabs(v - grey), 10.0f / 255.0f + 1e-5f);
        // Guards against an empty pass: a shader without any dither would satisfy the bound above
        // as well.
        moved = moved || std::fabs(v - grey) > 1e-4f;
    }
    EXPECT_TRUE(moved) << "the dither never changed a pixel";
}

TEST_F(GlslProbeTest, FxaaSoftensAHardVerticalEdge) {
    const int w = 8, h = 8;
    std::vector<float> image;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The step lies between columns 3 and 4, and alpha gets the same value because the
            // filter takes its luma from there.
            float v = x < 4 ? 0.0f : 1.0f;
            image.insert(image.end(), {v, v, v, v});
        }
    // Noise 0.5 everywhere makes the dither exactly zero.
    auto pixels = runFullscreen("04_fxaa_fs.glsl", w, h,
                                {makeUniform1f("time", 0),
                                 makeUniformTexture("randomTexture", makeFlatTexture(256, 256, 0.5f, 0.5f, 0.5f, 0.5f)),
                                 makeUniformTexture("texture0", makeTexture(w, h, image))});
    ASSERT_FALSE(pixels.empty());
    for (int y = 0; y < h; ++y) {
        // The two columns touching the step: the dark one has to gain some light and the bright
        // one has to lose some.
        float left = at(pixels, w, 3, y, 0), right = at(pixels, w, 4, y, 0);
        EXPECT_GT(left, 0.0f) << "row " << y;
        EXPECT_LT(right, 1.0f) << "row " << y;
        EXPECT_EQ(at(pixels, w, 0, y, 0), 0.0f) << "row " << y;  // far from the edge: untouched
        EXPECT_EQ(at(pixels, w, 7, y, 0), 1.0f) << "row " << y;
        // Column 3 becomes brighter in colour, yet its alpha stays exactly 0.
        EXPECT_EQ(at(pixels, w, 3, y, 3), 0.0f) << "luma stays the centre's";
    }
}

TEST_F(GlslProbeTest, BloomFiltersAverageFourTapsAndTint) {
    // Over a flat source the four taps average to the source colour wherever they land, so what
    // remains is the tint: 0.5 * 0.9 = 0.45, and 2.0 * 0.9 = 1.8, which also shows that values
    // above 1 survive.
    auto down = runFullscreen("02_bloom_downsample_fs.glsl", 4, 4,
                              {makeUniformTexture("texture0", makeFlatTexture(8, 8, 0.5f, 1.0f, 2.0f, 1)),
                               makeUniform3f("color", 0.9f, 0.9f, 0.9f)});
    auto up = runFullscreen("03_bloom_upsample_fs.glsl", 8, 8,
                            {makeUniformTexture("texture0", makeFlatTexture(4, 4, 0.5f, 1.0f, 2.0f, 0.3f)),
                             makeUniform3f("color", 0.5f, 0.5f, 0.5f)});
    ASSERT_FALSE(down.empty());
    ASSERT_FALSE(up.empty());
    EXPECT_NEAR(down[0], 0.45f, 1e-5f);
    EXPECT_NEAR(down[2], 1.8f, 1e-5f);
    EXPECT_NEAR(up[1], 0.5f, 1e-5f);
    // The source alpha is 0.3, so a filtered alpha would fail here.
    EXPECT_EQ(up[3], 1.0f);  // alpha 1 for the additive-by-alpha blend
}

}  // namespace

namespace {

TEST_F(GlslProbeTest, DepthOfFieldBlurKeepsAFlatLayerFlat) {
    // Flat colour C with flat CoC c: the horizontal and vertical complex passes together give
    // back C x c (premultiplied) and c, whatever the kernel's complex weights are.
    const int w = 8, h = 8;
    const float C[3] = {0.9f, 0.4f, 0.2f}, coc = 0.6f, maxCocSize = 0.25f;
    // All three calls below share these inputs and differ in the output they read: 0 real part, 1
    // imaginary part, 2 blurred CoC.
    std::vector<Uniform> stage1 = {makeUniform1f("maxCocSize", maxCocSize),
                                   makeUniformTexture("texture0", makeFlatTexture(w, h, C[0], C[1], C[2], 1)),
                                   makeUniformTexture("texture1", makeFlatTexture(w, h, coc, 0, 0, 1))};
    auto real = runFullscreen("10_dof_blur1_fs.glsl", w, h, stage1, 3, 0);
    auto imag = runFullscreen("10_dof_blur1_fs.glsl", w, h, stage1, 3, 1);
    auto blurred = runFullscreen("10_dof_blur1_fs.glsl", w, h, stage1, 3, 2);
    ASSERT_FALSE(real.empty());
    ASSERT_FALSE(imag.empty());
    ASSERT_FALSE(blurred.empty());
    EXPECT_NEAR(blurred[0], coc, 1e-5f);
    // A zero imaginary part would leave the second pass nothing to combine, and the test could
    // pass without exercising the complex arithmetic.
    EXPECT_GT(std::fabs(imag[0]), 1e-3f) << "the horizontal pass has a real imaginary part";

    // Flat inputs give flat outputs, so the first pixel of each result can stand for its whole
    // texture in the second pass.
    std::vector<Uniform> stage2 = {makeUniform1f("maxCocSize", maxCocSize),
                                   makeUniformTexture("texture0", makeFlatTexture(w, h, real[0], real[1], real[2], 1)),
                                   makeUniformTexture("texture1", makeFlatTexture(w, h, imag[0], imag[1], imag[2], 1)),
                                   makeUniformTexture("texture2", makeFlatTexture(w, h, blurred[0], 0, 0, 1))};
    auto colour = runFullscreen("11_dof_blur2_fs.glsl", w, h, stage2, 2, 0);
    auto cocOut = runFullscreen("11_dof_blur2_fs.glsl", w, h, stage2, 2, 1);
    ASSERT_FALSE(colour.empty());
    ASSERT_FALSE(cocOut.empty());
    // The expected colours are 0.54, 0.24 and 0.12, still multiplied by the CoC, as the composite
    // pass takes its layers.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(colour[i], C[i] * coc, 1e-3f) << "channel " << i;
    EXPECT_NEAR(cocOut[0], coc, 1e-5f);
}

// A white pixel with CoC 0 is fully in focus. Because colour is weighted by its CoC, it must add
// exactly nothing to the blurred layer; any remainder would spread sharp parts of the picture into
// the blur.
TEST_F(GlslProbeTest, DepthOfFieldBlurOfASharpPixelIsZero) {
    const int w = 4, h = 4;
    auto real = runFullscreen(
        "10_dof_blur1_fs.glsl", w, h,
        {makeUniform1f("maxCocSize", 0.25f), makeUniformTexture("texture0", makeFlatTexture(w, h, 1, 1, 1, 1)),
         makeUniformTexture("texture1", makeFlatTexture(w, h, 0, 0, 0, 1))},
        3, 0);
    ASSERT_FALSE(real.empty());
    EXPECT_EQ(real[0] + real[1] + real[2], 0.0f);
}

}  // namespace

}  // namespace velorin
