// The bloom pyramid against a CPU pyramid built from the same four-tap rules: level sizes, the
// half-texel (down) and one-texel (up) tap offsets, the tint on every pass, the additive upward
// accumulation, and level 0 replaced rather than added to.
#include <algorithm>
#include <cmath>
#include <vector>

#include "post/bloom.h"
#include "post_fixture.h"
#include "support/cpu_image.h"

namespace velorin {

namespace {

// Large enough that even level 9 keeps a pixel on each axis; odd sizes on the way down (75, 37,
// 135, 67, 33) put the taps between texel corners, where a wrong offset shows.
constexpr int kW = 600, kH = 540;
const double kTint[3] = {0.9, 0.7, 0.5};

// KawaseGaussianBlur: four bilinear taps at (+-o.x, +-o.y) around the texel centre, averaged.
double fourTaps(const CpuImage& source, double u, double v, double ox, double oy, int c) {
    return 0.25 * (source.bilinear(u - ox, v + oy, c) + source.bilinear(u - ox, v - oy, c) +
                   source.bilinear(u + ox, v - oy, c) + source.bilinear(u + ox, v + oy, c));
}

// One full-screen pass into `destination`: tint x four taps of `source`, with offsets of
// `texels` destination texels; added to what the destination holds when `add`.
void cpuPass(const CpuImage& source, CpuImage& destination, double texels, bool add) {
    const int w = destination.width, h = destination.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const double value =
                    kTint[c] * fourTaps(source, (x + 0.5) / w, (y + 0.5) / h, texels / w, texels / h, c);
                destination.at(x, y, c) = toPackedFloat((add ? destination.at(x, y, c) : 0.0) + value, c);
            }
}

class BloomPyramidTest : public PostTest {
protected:
    BloomPyramid bloom;
    void SetUp() override {
        PostTest::SetUp();
        bloom.init(device(), kW, kH, shaders().program(ProgramSlot::BloomDownsample),
                   shaders().program(ProgramSlot::BloomUpsample), quad());
    }
};

TEST_F(BloomPyramidTest, LevelsMatchACpuPyramidOfTheSameTaps) {
    for (int k = 0; k < kBloomLevelCount; ++k) {
        EXPECT_EQ(bloom.levels[k].width, kW >> k) << "level " << k;
        EXPECT_EQ(bloom.levels[k].height, kH >> k) << "level " << k;
    }

    // A dim gradient with scattered bright texels and one bright square.
    CpuImage source(kW, kH, 4);
    uint32_t state = 12345u;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            source.at(x, y, 0) = 0.05 + 0.1 * x / kW;
            source.at(x, y, 1) = 0.02 + 0.08 * y / kH;
            source.at(x, y, 2) = 0.03;
        }
    for (int i = 0; i < 60; ++i) {
        state = state * 1664525u + 1013904223u;
        const int x = static_cast<int>((state >> 8) % kW);
        state = state * 1664525u + 1013904223u;
        const int y = static_cast<int>((state >> 8) % kH);
        for (int c = 0; c < 3; ++c) source.at(x, y, c) = 4.0 + 12.0 * ((i * (c + 3)) % 7) / 7.0;
    }
    for (int y = 300; y < 303; ++y)
        for (int x = 200; x < 203; ++x)
            for (int c = 0; c < 3; ++c) source.at(x, y, c) = 20.0;

    // Whatever the levels held before (an earlier frame) must not leak into the result.
    for (const OffscreenTarget& level : bloom.levels) device().clear(level.framebuffer, 5.0f, 3.0f);
    const std::vector<float> uploaded(source.texels.begin(), source.texels.end());
    const TextureHandle result = bloom.run(floatTexture(kW, kH, uploaded), Vec3{0.9f, 0.7f, 0.5f});
    EXPECT_EQ(result, bloom.levels[0].textures[0]);

    std::vector<CpuImage> levels;
    for (int k = 0; k < kBloomLevelCount; ++k) levels.emplace_back(kW >> k, kH >> k, 4);
    for (int i = 0; i + 1 < kBloomLevelCount; ++i) cpuPass(i == 0 ? source : levels[i], levels[i + 1], 0.5, false);
    for (int n = kBloomLevelCount - 2; n >= 0; --n) cpuPass(levels[n + 1], levels[n], 1.0, n > 0);

    // Both sides truncate to the packed format; a sum that lands within float rounding of a step
    // of the format may come out one unit apart.
    for (int k = 0; k < kBloomLevelCount; ++k) {
        const int w = kW >> k, h = kH >> k;
        const std::vector<float> gpu = readFloats(bloom.levels[k].framebuffer, w, h);
        double peak = 0.0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    const double want = levels[k].at(x, y, c);
                    const double got = gpu[(static_cast<size_t>(y) * w + x) * 4 + c];
                    peak = std::max(peak, want);
                    ASSERT_LE(std::fabs(got - want), packedFloatStep(std::max(got, want), c))
                        << "level " << k << " texel " << x << "," << y << " channel " << c << ": " << got
                        << " instead of " << want;
                }
        EXPECT_GT(peak, 0.03) << "level " << k;
    }
}

}  // namespace

}  // namespace velorin
