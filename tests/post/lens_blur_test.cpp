// The depth-of-field layer blur against a CPU version of its complex kernel: the response to two
// bright texels under a circle of confusion that changes from block to block. A flat input would
// hide every constant of the kernel (they cancel in the normalisation); impulses do not.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "demo/pass_programs.h"
#include "post/depth_of_field.h"
#include "post_fixture.h"
#include "render/diagnostics/gl_call_log.h"
#include "support/cpu_image.h"

namespace velorin {

namespace {

// Half size 32 x 16 over full-size inputs of 64 x 32: every tap of the horizontal pass falls on
// the corner of a 2 x 2 block of full-size texels, every tap of the vertical pass on a texel centre.
constexpr int kFullW = 64, kFullH = 32;
constexpr int kHalfW = kFullW / 2, kHalfH = kFullH / 2;
constexpr float kMaxCocSize = 0.3f;  // radius up to 0.3 x 16 = 4.8 half-size pixels

struct Complex3 {
    double real[3] = {0, 0, 0};
    double imag[3] = {0, 0, 0};
    double coc = 0.0;
};

// convolution1D_complex at half-size pixel (px, py): taps i / radius apart along `direction`,
// each weighted by the kernel and by the CoC found at the tap.
Complex3 convolve(const CpuImage& srcReal, const CpuImage& srcImag, const CpuImage& cocMap, int px, int py, int dx,
                  int dy) {
    const double a = -2.0126256644, b = 1.0462519386, A = 1.7772360464, B = -1.5705215513;
    Complex3 out;
    const double p[2] = {px + 0.5, py + 0.5};
    const double radius = kMaxCocSize * kHalfH * cocMap.bilinear(p[0] / kHalfW, p[1] / kHalfH, 0);
    if (radius <= 0.0) return out;
    const int taps = static_cast<int>(2.0 * radius);
    double sum[3] = {0, 0, 0};
    for (int i = -taps; i <= taps; ++i) {
        const double x = i / radius;
        const double u = (p[0] + i * dx) / kHalfW, v = (p[1] + i * dy) / kHalfH;
        const double m = std::exp(a * x * x), phi = b * x * x;
        const double w[3] = {(A * std::cos(phi) - B * std::sin(phi)) * m, (A * std::sin(phi) + B * std::cos(phi)) * m,
                             m};
        for (int k = 0; k < 3; ++k) sum[k] += w[k];
        const double o = cocMap.bilinear(u, v, 0);
        for (int c = 0; c < 3; ++c) {
            out.real[c] += srcReal.bilinear(u, v, c) * w[0] * o;
            out.imag[c] += srcImag.bilinear(u, v, c) * w[1] * o;
        }
        out.coc += o * w[2];
    }
    if (sum[2] > 0.0) {
        out.coc /= sum[2];
        const double norm2 = sum[0] * sum[0] - sum[1] * sum[1];
        if (norm2 > 0.0 && out.coc > 0.0) {
            const double norm = std::sqrt(norm2) * out.coc;
            for (int c = 0; c < 3; ++c) {
                out.real[c] /= norm;
                out.imag[c] /= norm;
            }
        }
    }
    return out;
}

class LensBlurTest : public PostTest {
protected:
    DofTapImages taps;
    DofBlurPass blur;
    void SetUp() override {
        PostTest::SetUp();
        taps.init(device(), kHalfW, kHalfH, kMaxCocSize, dofPrograms(shaders().programs()), quad());
        blur.init(device(), kHalfW, kHalfH, dofPrograms(shaders().programs()), quad());
    }
};

TEST_F(LensBlurTest, ImpulseResponseOfBothPassesMatchesTheComplexKernel) {
    // Two bright texels on black, one of them at an odd position inside its 2 x 2 block.
    CpuImage colour(kFullW, kFullH, 4);
    const struct {
        int x, y;
        double rgb[3];
    } impulses[] = {{37, 19, {8.0, 4.0, 2.0}}, {12, 8, {1.5, 3.0, 6.0}}};
    for (const auto& s : impulses)
        for (int c = 0; c < 3; ++c) colour.at(s.x, s.y, c) = s.rgb[c];
    // CoC constant on 2 x 2 blocks, from 0.2 to 1 in a scattered pattern, with a sharp (0) block
    // right beside the first impulse: its taps must not carry colour.
    std::vector<uint8_t> cocBytes(kFullW * kFullH);
    for (int y = 0; y < kFullH; ++y)
        for (int x = 0; x < kFullW; ++x) {
            const int bx = x / 2, by = y / 2;
            const bool sharp = bx == 19 && by == 9;
            cocBytes[y * kFullW + x] = sharp ? 0 : static_cast<uint8_t>(51 + ((bx * 7 + by * 13) % 11) * 20);
        }
    const CpuImage coc = CpuImage::fromBytes(kFullW, kFullH, 1, cocBytes);

    std::vector<float> uploaded(colour.texels.begin(), colour.texels.end());
    blur.run(&taps, floatTexture(kFullW, kFullH, uploaded), byteTexture(kFullW, kFullH, cocBytes, kTextureR8),
             kMaxCocSize);
    const std::vector<float> realGpu = readFloats(blur.stage1.target.framebuffer, kHalfW, kHalfH, 0);
    const std::vector<float> imagGpu = readFloats(blur.stage1.target.framebuffer, kHalfW, kHalfH, 1);
    const std::vector<float> cocGpu = readFloats(blur.stage1.target.framebuffer, kHalfW, kHalfH, 2);
    const std::vector<float> colourGpu = readFloats(blur.stage2.target.framebuffer, kHalfW, kHalfH, 0);
    const std::vector<float> layerCocGpu = readFloats(blur.stage2.target.framebuffer, kHalfW, kHalfH, 1);

    // Stage 1 on the CPU, kept as its half-float targets keep it.
    CpuImage real(kHalfW, kHalfH, 4), imag(kHalfW, kHalfH, 4), blurredCoc(kHalfW, kHalfH, 1);
    double peak = 0.0;
    for (int y = 0; y < kHalfH; ++y)
        for (int x = 0; x < kHalfW; ++x) {
            const Complex3 r = convolve(colour, colour, coc, x, y, 1, 0);
            for (int c = 0; c < 3; ++c) {
                real.at(x, y, c) = toHalfFloat(r.real[c]);
                imag.at(x, y, c) = toHalfFloat(r.imag[c]);
                peak = std::max({peak, std::fabs(r.real[c]), std::fabs(r.imag[c])});
            }
            blurredCoc.at(x, y, 0) = toHalfFloat(r.coc);
        }
    ASSERT_GT(peak, 0.5);
    // One step of a half float either way, where the GPU's float sum lands beside the CPU's.
    auto halfTolerance = [](double v) { return 1e-3 * std::fabs(v) + 1e-7; };
    for (int y = 0; y < kHalfH; ++y)
        for (int x = 0; x < kHalfW; ++x) {
            const size_t i = (static_cast<size_t>(y) * kHalfW + x) * 4;
            for (int c = 0; c < 3; ++c) {
                ASSERT_NEAR(realGpu[i + c], real.at(x, y, c), halfTolerance(real.at(x, y, c)))
                    << "real at " << x << "," << y;
                ASSERT_NEAR(imagGpu[i + c], imag.at(x, y, c), halfTolerance(imag.at(x, y, c)))
                    << "imaginary at " << x << "," << y;
            }
            ASSERT_NEAR(cocGpu[i], blurredCoc.at(x, y, 0), halfTolerance(blurredCoc.at(x, y, 0)))
                << "blurred CoC at " << x << "," << y;
        }

    // Stage 2: the vertical pass, then the real part of the product, premultiplied by the CoC.
    double colourPeak = 0.0;
    int lit = 0;
    for (int y = 0; y < kHalfH; ++y)
        for (int x = 0; x < kHalfW; ++x) {
            const Complex3 r = convolve(real, imag, blurredCoc, x, y, 0, 1);
            const double c = std::clamp(r.coc, 0.0, 1.0);
            const size_t i = (static_cast<size_t>(y) * kHalfW + x) * 4;
            ASSERT_NEAR(layerCocGpu[i], c, halfTolerance(c)) << "layer CoC at " << x << "," << y;
            for (int k = 0; k < 3; ++k) {
                const double want = std::max(0.0, r.real[k] - r.imag[k]) * c;
                colourPeak = std::max(colourPeak, want);
                lit += want > 0.01;
                ASSERT_NEAR(colourGpu[i + k], want, 2e-4 * peak + halfTolerance(want)) << "colour at " << x << "," << y;
            }
        }
    // The impulses really spread into a disc of many pixels.
    EXPECT_GT(colourPeak, 0.05);
    EXPECT_GT(lit, 40);
}

// The far layer's tap images hold each stage's filtered reads, padded past the edges; reading
// them must give the very floats of the filtered reads, at the edges too, or the frame changes.
TEST_F(LensBlurTest, TapImagesGiveTheFloatsOfTheFilteredReads) {
    ASSERT_GE(dofTapReach(kMaxCocSize, kHalfH), kDofResampleFromReach);
    ASSERT_EQ(taps.padding, dofTapReach(kMaxCocSize, kHalfH));
    // HDR colour and a CoC that varies texel by texel, with sharp (0) runs, both from a fixed LCG.
    uint32_t state = 12345u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    std::vector<float> rgba;
    for (int i = 0; i < kFullW * kFullH; ++i)
        rgba.insert(rgba.end(), {static_cast<float>(next() % 4000) / 200.0f, static_cast<float>(next() % 1000) / 300.0f,
                                 static_cast<float>(next() % 100) / 7.0f, 1.0f});
    std::vector<uint8_t> cocBytes(kFullW * kFullH);
    for (uint8_t& b : cocBytes) b = next() % 4 == 0 ? 0 : static_cast<uint8_t>(next() % 256);
    const TextureHandle colour = floatTexture(kFullW, kFullH, rgba);
    const TextureHandle coc = byteTexture(kFullW, kFullH, cocBytes, kTextureR8);

    struct Outputs {
        long long draws;
        std::vector<float> images[5];
    };
    auto blurred = [&](DofTapImages* through) {
        Outputs out;
        startGlCallLog();
        blur.run(through, colour, coc, kMaxCocSize);
        out.draws = drawCalls();
        stopGlCallLog();
        for (int k = 0; k < 3; ++k) out.images[k] = readFloats(blur.stage1.target.framebuffer, kHalfW, kHalfH, k);
        for (int k = 0; k < 2; ++k) out.images[3 + k] = readFloats(blur.stage2.target.framebuffer, kHalfW, kHalfH, k);
        return out;
    };
    const Outputs direct = blurred(nullptr);
    const Outputs resampled = blurred(&taps);
    EXPECT_EQ(direct.draws, 2);
    EXPECT_EQ(resampled.draws, 4);  // each stage's tap image, then the stage
    const char* names[5] = {"real part", "imaginary part", "blurred CoC", "layer colour", "layer CoC"};
    // Attachments 0 and 1 of stage 1 hold rgb; the rest one channel.
    const int channels[5] = {3, 3, 1, 3, 1};
    for (int k = 0; k < 5; ++k) {
        int differing = 0;
        for (size_t i = 0; i < direct.images[k].size(); i += 4)
            for (int c = 0; c < channels[k]; ++c)
                differing += std::memcmp(&direct.images[k][i + c], &resampled.images[k][i + c], sizeof(float)) != 0;
        EXPECT_EQ(differing, 0) << names[k];
    }
    // Both stages spread colour: the comparison is of a real blur.
    int lit = 0;
    for (size_t i = 0; i < direct.images[3].size(); i += 4) lit += direct.images[3][i] > 0.01f;
    EXPECT_GT(lit, kHalfW * kHalfH / 2);
}

}  // namespace

}  // namespace velorin
