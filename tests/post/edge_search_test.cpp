// The anti-aliasing pass against a CPU version of the same edge filter and dither, on staircase
// edges whose runs are long enough to need several search steps.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "post/anti_aliasing.h"
#include "post_fixture.h"
#include "support/cpu_image.h"

namespace velorin {

namespace {

// A power of two, so every position the search visits (multiples of half a texel) is exact in
// float and the CPU and GPU walks see the same distances.
constexpr int kSize = 32;
constexpr float kSubpix = 0.75f, kEdgeThreshold = 0.166f, kEdgeThresholdMin = 0.0625f;
const double kSearchSteps[12] = {1.0, 1.5, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 4.0, 8.0};

struct EdgeResult {
    double rgba[4];
    double margin;  // smallest distance of any branch decision from its threshold
    int steps;      // search steps taken (0: early exit)
};

// The edge filter at texel (x, y) of `image` (luma in alpha), as the published quality variant
// with the pass's settings; every decision's margin is kept so that a pixel whose outcome float
// rounding could flip is recognised.
EdgeResult edgeFilter(const CpuImage& image, int x, int y) {
    EdgeResult r{{0, 0, 0, 0}, 1e9, 0};
    auto decide = [&](double a, double b) {
        r.margin = std::min(r.margin, std::fabs(a - b));
        return a >= b;
    };
    const double rcp = 1.0 / kSize;
    const double u = (x + 0.5) * rcp, v = (y + 0.5) * rcp;
    auto luma = [&](int dx, int dy) { return image.texel(x + dx, y + dy, 3); };
    double lumaM = luma(0, 0), lumaS = luma(0, 1), lumaE = luma(1, 0), lumaN = luma(0, -1), lumaW = luma(-1, 0);
    const double rangeMax = std::max({lumaN, lumaW, lumaE, lumaS, lumaM});
    const double rangeMin = std::min({lumaN, lumaW, lumaE, lumaS, lumaM});
    const double range = rangeMax - rangeMin;
    if (!decide(range, std::max<double>(kEdgeThresholdMin, rangeMax * kEdgeThreshold))) {
        for (int c = 0; c < 4; ++c) r.rgba[c] = image.texel(x, y, c);
        return r;
    }
    const double lumaNW = luma(-1, -1), lumaSE = luma(1, 1), lumaNE = luma(1, -1), lumaSW = luma(-1, 1);
    const double edgeHorz = std::fabs(-2 * lumaW + lumaNW + lumaSW) + 2 * std::fabs(-2 * lumaM + lumaN + lumaS) +
                            std::fabs(-2 * lumaE + lumaNE + lumaSE);
    const double edgeVert = std::fabs(-2 * lumaS + lumaSW + lumaSE) + 2 * std::fabs(-2 * lumaM + lumaW + lumaE) +
                            std::fabs(-2 * lumaN + lumaNW + lumaNE);
    const bool horzSpan = decide(edgeHorz, edgeVert);
    const double lowpass = (2 * (lumaN + lumaS + lumaW + lumaE) + lumaNW + lumaSW + lumaNE + lumaSE) / 12;
    const double subpixC = std::clamp(std::fabs(lowpass - lumaM) / range, 0.0, 1.0);
    const double subpixF = (-2 * subpixC + 3) * subpixC * subpixC;
    const double subpixH = subpixF * subpixF * kSubpix;

    double lengthSign = rcp;
    if (!horzSpan) {
        lumaN = lumaW;
        lumaS = lumaE;
    }
    const double gradientN = lumaN - lumaM, gradientS = lumaS - lumaM;
    const bool pairN = decide(std::fabs(gradientN), std::fabs(gradientS));
    const double gradient = std::max(std::fabs(gradientN), std::fabs(gradientS));
    if (pairN) lengthSign = -lengthSign;
    const double average = 0.5 * (pairN ? lumaN + lumaM : lumaS + lumaM);

    // Walk along the edge from half a texel towards the steeper side.
    double pos[2] = {u, v};
    const int along = horzSpan ? 0 : 1, across = 1 - along;
    pos[across] += 0.5 * lengthSign;
    const double gradientScaled = 0.25 * gradient;
    double posN[2] = {pos[0], pos[1]}, posP[2] = {pos[0], pos[1]};
    posN[along] -= rcp * kSearchSteps[0];
    posP[along] += rcp * kSearchSteps[0];
    double endN = image.bilinear(posN[0], posN[1], 3) - average;
    double endP = image.bilinear(posP[0], posP[1], 3) - average;
    bool doneN = decide(std::fabs(endN), gradientScaled);
    bool doneP = decide(std::fabs(endP), gradientScaled);
    r.steps = 1;
    for (int k = 1; k < 12 && !(doneN && doneP); ++k) {
        r.steps = k + 1;
        if (!doneN) posN[along] -= rcp * kSearchSteps[k];
        if (!doneP) posP[along] += rcp * kSearchSteps[k];
        if (k == 11) break;
        if (!doneN) {
            endN = image.bilinear(posN[0], posN[1], 3) - average;
            doneN = decide(std::fabs(endN), gradientScaled);
        }
        if (!doneP) {
            endP = image.bilinear(posP[0], posP[1], 3) - average;
            doneP = decide(std::fabs(endP), gradientScaled);
        }
    }
    const double centre[2] = {u, v};
    const double dstN = centre[along] - posN[along], dstP = posP[along] - centre[along];
    const bool lumaMLTZero = !decide(lumaM - average, 0.0);
    const bool goodSpanN = !decide(endN, 0.0) != lumaMLTZero;
    const bool goodSpanP = !decide(endP, 0.0) != lumaMLTZero;
    const bool goodSpan = dstN < dstP ? goodSpanN : goodSpanP;
    const double pixelOffset = -std::min(dstN, dstP) / (dstP + dstN) + 0.5;
    const double offset = std::max(goodSpan ? pixelOffset : 0.0, subpixH);
    double posM[2] = {u, v};
    posM[across] += offset * lengthSign;
    for (int c = 0; c < 3; ++c) r.rgba[c] = image.bilinear(posM[0], posM[1], c);
    r.rgba[3] = lumaM;
    return r;
}

// The dither value n of blueNoise at texel (x, y) for a pass time of timeMs, from the noise
// texture's bytes (RGBA): a row picked by time, a column picked by the pixel, then alpha.
double ditherNoise(const std::vector<uint8_t>& noise, int x, int y, int timeMs) {
    auto byteAt = [&](int tx, int ty, int c) {
        return noise[(static_cast<size_t>(ty & 255) * 256 + (tx & 255)) * 4 + c];
    };
    const float time = static_cast<float>(timeMs) * 0.001f;
    const float t = 120.0f * time;
    const int row = static_cast<int>(255.0f * t) & 255;
    const int h1 = byteAt(row, row, 0);  // int(255 * (b / 255)) is b again
    const int h2 = byteAt(static_cast<int>(255.0f * (static_cast<float>(x) + 0.5f)),
                          static_cast<int>(255.0f * (static_cast<float>(y) + 0.5f)), 1);
    return byteAt(h1, h2, 3) / 255.0;
}

class EdgeSearchTest : public PostTest {
protected:
    AntiAliasingPass pass;
    void SetUp() override {
        PostTest::SetUp();
        pass.init(device(), kSize, kSize, shaders().program(ProgramSlot::AntiAliasing), noiseTexture(), quad());
    }
};

TEST_F(EdgeSearchTest, StaircaseEdgesAndDitherMatchTheCpuFilter) {
    // Below y = 16 a shallow edge (horizontal runs of 6 texels), above it a steep one (vertical
    // runs of 3). Every texel's luma and colour varies a little, so that no search decision sits
    // exactly on its threshold as it would between two flat levels (a tap over three dark texels
    // and one light one is then exactly a quarter gradient from the local average). The graded
    // image the pass gets in the demo is 8-bit; here a float texture keeps the values off that
    // grid, so that the GPU's and the CPU's filtered taps agree to float precision.
    CpuImage image(kSize, kSize, 4);
    uint32_t state = 2024u;
    auto jitter = [&] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool light = y < 16 ? y >= 4 + x / 6 : x >= 12 + (y - 16) / 3;
            const double rgb[3] = {light ? 0.9 : 0.05 + 0.1 * jitter(), light ? 0.75 + 0.1 * jitter() : 0.15,
                                   light ? 0.6 : 0.3 * jitter()};
            for (int c = 0; c < 3; ++c) image.at(x, y, c) = rgb[c];
            image.at(x, y, 3) = light ? 0.8 + 0.06 * jitter() : 0.1 + 0.05 * jitter();
        }
    const std::vector<float> uploaded(image.texels.begin(), image.texels.end());
    const int timeMs = 4321;
    pass.run(timeMs, floatTexture(kSize, kSize, uploaded));
    const std::vector<uint8_t> out = readBytes(pass.pass.target.framebuffer, kSize, kSize);
    const std::vector<uint8_t>& noise = noiseBytes();

    int compared = 0, ambiguous = 0, shifted = 0, longSearches = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const EdgeResult r = edgeFilter(image, x, y);
            if (r.margin < 1e-5) {
                ++ambiguous;
                continue;
            }
            ++compared;
            longSearches += r.steps >= 4;
            const double grain = 10.0 * (-1.0 + 2.0 * ditherNoise(noise, x, y, timeMs)) / 255.0;
            for (int c = 0; c < 4; ++c) {
                const int want = static_cast<int>(std::lround(std::clamp(r.rgba[c] + grain, 0.0, 1.0) * 255.0));
                const int got = out[(static_cast<size_t>(y) * kSize + x) * 4 + c];
                ASSERT_LE(std::abs(got - want), 1) << "texel " << x << "," << y << " channel " << c;
            }
            shifted += std::fabs(r.rgba[0] - image.at(x, y, 0)) > 0.02;
        }
    // Only where a search runs off the image: the clamped texels there repeat the pixel's own pair,
    // so the end luma equals the local average and its sign is float rounding.
    EXPECT_LE(ambiguous, 12);
    EXPECT_GT(compared, 1000);
    // The edges were really filtered, several of them after walking past the first few steps.
    EXPECT_GE(shifted, 30);
    EXPECT_GE(longSearches, 10);
}

}  // namespace

}  // namespace velorin
