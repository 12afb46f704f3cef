/*
 * Renders the finished soundtrack once and measures it as interleaved stereo floats: length, peak,
 * loudness, section-by-section level and spectrum. The spectral checks run through a small FFT
 * defined here, so they do not depend on the code being tested. The remaining tests feed short
 * synthetic signals to the synth, loudness meter, limiter and MP3 encoder, where the right answer
 * is known in advance. The rendered piece is shared read-only between tests, so they can run in
 * any order or alone.
 */
#include <gtest/gtest.h>
#include <mpg123.h>

#include <cmath>
#include <complex>
#include <vector>

#include "soundtrack.h"
#include "soundtrack_instruments.h"
#include "synth.h"
#include "synth_effects.h"

namespace velorin {

namespace {

// The full piece is rendered once for all the checks below.
const std::vector<float>& piece() {
    // The static is filled on the first call and then kept, so a filtered run that never asks for
    // the piece does not pay for rendering it.
    static std::vector<float> pcm = [] {
        std::vector<float> v;
        bake::renderSoundtrack(v);
        return v;
    }();
    return pcm;
}

double rmsDb(const std::vector<float>& pcm, double from, double to) {
    // Seconds become a frame index first and are doubled afterwards, so a range starts on a left
    // sample. The caller must keep `to` above `from` and inside the buffer, as nothing is checked
    // here.
    size_t a = static_cast<size_t>(from * bake::kSampleRate) * 2, b = static_cast<size_t>(to * bake::kSampleRate) * 2;
    double acc = 0.0;
    for (size_t i = a; i < b; ++i) acc += static_cast<double>(pcm[i]) * pcm[i];
    // The tiny addend turns pure silence into -300 dB instead of the logarithm of zero.
    return 10.0 * std::log10(acc / static_cast<double>(b - a) + 1e-30);
}

// In-place radix-2 transform without scaling. The size must be a power of two, since both the
// reordering and the doubling of `len` rely on it.
void fft(std::vector<std::complex<double>>& a) {
    size_t n = a.size();
    // Bit-reversal order: j counts upwards with its carry running from the top bit down. With n =
    // 8, i = 1 gives j = 4 and the two are swapped; at i = 4, j is 1, and the i < j test keeps the
    // pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins pairs of transforms of half the length, which is why the input had to be
    // reordered first.
    for (size_t len = 2; len <= n; len <<= 1) {
        double ang = -2.0 * M_PI / static_cast<double>(len);
        std::complex<double> wl(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (size_t k = 0; k < len / 2; ++k, w *= wl) {
                auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Average power in 20 logarithmic bands (40 Hz - 16 kHz), in dB, over a stretch of the mono mix.
std::vector<double> bandLevels(const std::vector<float>& pcm, double from, double to) {
    const size_t n = 4096;
    std::vector<double> bands(20, 1e-20);
    // Only whole windows are used. Power adds up over them without being divided by their number,
    // so only stretches of equal length compare directly; 3 s holds 32 windows.
    for (double t = from; t + n / 44100.0 <= to; t += n / 44100.0) {
        size_t start = static_cast<size_t>(t * 44100.0);
        std::vector<std::complex<double>> a(n);
        for (size_t i = 0; i < n; ++i) {
            // The Hann window fades both ends of the block, so a loud tone leaks less into distant
            // bands.
            double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / n);
            a[i] = w * 0.5 * (pcm[2 * (start + i)] + pcm[2 * (start + i) + 1]);
        }
        fft(a);
        for (size_t k = 1; k < n / 2; ++k) {
            double f = static_cast<double>(k) * 44100.0 / n;
            // These limits also keep the band index within 0 to 19.
            if (f < 40.0 || f >= 16000.0) continue;
            // Equal frequency ratios get equal band widths. For 1000 Hz, log(25) / log(400) is
            // about 0.537, times 20 is 10.7, so band 10.
            int band = static_cast<int>(20.0 * std::log(f / 40.0) / std::log(16000.0 / 40.0));
            bands[static_cast<size_t>(band)] += std::norm(a[k]);
        }
    }
    for (double& b : bands) b = 10.0 * std::log10(b);
    return bands;
}

// Mean absolute difference in dB per band; both lists must have the same length.
double spectralDistance(const std::vector<double>& a, const std::vector<double>& b) {
    double d = 0.0;
    for (size_t i = 0; i < a.size(); ++i) d += std::fabs(a[i] - b[i]);
    return d / static_cast<double>(a.size());
}

TEST(Soundtrack, LastsThreeMinutesWithoutClipping) {
    const auto& pcm = piece();
    ASSERT_EQ(pcm.size(), static_cast<size_t>(180 * 44100 * 2));
    float peak = 0.0f;
    for (float s : pcm) {
        // Checked before the peak is updated, because std::max(peak, NaN) returns peak and would
        // hide the bad sample.
        ASSERT_TRUE(std::isfinite(s));
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LT(peak, 0.95f);  // below 0 dBFS with room for the encoder
    EXPECT_GT(peak, 0.3f);
}

TEST(Soundtrack, NoSectionIsSilentAndTheEndFadesOut) {
    const auto& pcm = piece();
    for (int s = 0; s < bake::kSectionCount; ++s) {
        double from = bake::kSectionStarts[s];
        // The last section is checked only up to the start of the fade, after which the level is
        // meant to drop.
        double to = s + 1 < bake::kSectionCount ? bake::kSectionStarts[s + 1] : bake::kFadeStart;
        for (double t = from; t + 1.0 <= to; t += 1.0) EXPECT_GT(rmsDb(pcm, t, t + 1.0), -40.0) << "second " << t;
    }
    // The ending is compared with the level at 158 s, so this check holds whatever the overall
    // loudness is; the next one is absolute.
    EXPECT_LT(rmsDb(pcm, 176.0, 177.0), rmsDb(pcm, 158.0, 159.0) - 30.0);
    EXPECT_LT(rmsDb(pcm, 177.0, 180.0), -100.0);
}

TEST(Soundtrack, LoudnessIsAroundMinusSixteenLufs) {
    const auto& pcm = piece();
    std::vector<float> l(pcm.size() / 2), r(pcm.size() / 2);
    for (size_t i = 0; i < l.size(); ++i) {
        l[i] = pcm[2 * i];
        r[i] = pcm[2 * i + 1];
    }
    EXPECT_NEAR(bake::integratedLoudness(l, r, 44100), -16.0, 1.0);
}

// Each cut brings a new arrangement: the spectrum across a boundary changes more than it does
// between two stretches inside the section before it.
TEST(Soundtrack, SpectrumChangesAtEverySectionBoundary) {
    const auto& pcm = piece();
    for (int s = 1; s < bake::kSectionCount; ++s) {
        double b = bake::kSectionStarts[s];
        auto before = bandLevels(pcm, b - 3.0, b);
        // Starts half a second after the cut, so sound lingering just past it is left out. The
        // `earlier` stretch reaches back 6 s, so no boundary may lie closer than that to the
        // start.
        auto after = bandLevels(pcm, b + 0.5, b + 3.5);
        auto earlier = bandLevels(pcm, b - 6.0, b - 3.0);
        double across = spectralDistance(before, after);
        double within = spectralDistance(earlier, before);
        EXPECT_GT(across, 1.5) << "boundary at " << b;
        EXPECT_GT(across, within) << "boundary at " << b;
    }
}

TEST(Synth, EveryInstrumentIsOneTree) {
    for (const auto& inst : bake::kInstruments) EXPECT_TRUE(bake::patchIsValid(inst.patch)) << inst.name;
    // Two sources with nothing joining them form two trees, not one.
    const bake::OpCode dangling[] = {{bake::Op::Saw, {1, 0, 1}}, {bake::Op::Sine, {1, 0, 1}}};
    EXPECT_FALSE(bake::patchIsValid({dangling, 2}));
    const bake::OpCode missingInput[] = {{bake::Op::Multiply, {}}};
    EXPECT_FALSE(bake::patchIsValid({missingInput, 1}));
}

// Share of the energy that lies off the harmonics of f0 (folded-back aliases), in dB.
double aliasShare(const std::vector<float>& x, double f0) {
    // Bins are about 2.7 Hz wide here, and the input must hold at least 16384 samples.
    const size_t n = 16384;
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i) a[i] = x[i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / n));
    fft(a);
    double harmonic = 0.0, alias = 0.0;
    for (size_t k = 1; k < n / 2; ++k) {
        double f = static_cast<double>(k) * 44100.0 / n;
        // With f0 = 1760, the 13th harmonic at 22880 Hz folds back to 21220 Hz. The nearest
        // multiple is 21120, 100 Hz away, so it counts as alias.
        double nearest = std::round(f / f0) * f0;
        (std::fabs(f - nearest) < 25.0 ? harmonic : alias) += std::norm(a[k]);
    }
    return 10.0 * std::log10(alias / harmonic);
}

// The band-limited saw keeps the folded-back energy far below the harmonics for a high note,
// well below what a plain ramp of the same pitch produces.
TEST(Synth, SawIsBandLimited) {
    const bake::OpCode saw[] = {{bake::Op::Saw, {1.0f, 0.0f, 1.0f}}};
    bake::NoteEvent note;
    // Half a second is 22050 samples, enough for the 16384 that the analysis reads.
    note.length = 0.5f;
    note.pitch = 93.0f;  // 1760 Hz
    std::vector<float> out;
    bake::renderNote({saw, 1}, note, 1u, out);
    ASSERT_GE(out.size(), 16384u);
    std::vector<float> ramp(out.size());
    double phase = 0.0;
    for (float& s : ramp) {
        s = static_cast<float>(2.0 * phase - 1.0);
        phase += 1760.0 / 44100.0;
        if (phase >= 1.0) phase -= 1.0;
    }
    double blep = aliasShare(out, 1760.0), naive = aliasShare(ramp, 1760.0);
    EXPECT_LT(blep, -25.0);
    EXPECT_LT(blep, naive - 8.0) << "plain ramp " << naive;
}

TEST(Synth, SameNoteSameSamples) {
    const auto& inst = bake::kInstruments[bake::kArp];
    bake::NoteEvent note;
    note.length = 0.2f;
    note.pitch = 64.0f;
    std::vector<float> a, b;
    bake::renderNote(inst.patch, note, 7u, a);
    bake::renderNote(inst.patch, note, 7u, b);
    EXPECT_EQ(a, b);
    float peak = 0.0f;
    for (float s : a) peak = std::max(peak, std::fabs(s));
    // Two silent buffers would also be equal, so the note must be audible as well.
    EXPECT_GT(peak, 0.05f);
}

TEST(Loudness, FullScaleSineReadsZeroLufs) {
    // A 997 Hz sine at full scale in both channels measures 0 LUFS by definition of the scale.
    std::vector<float> l(44100 * 5), r;
    for (size_t i = 0; i < l.size(); ++i)
        l[i] = static_cast<float>(std::sin(2.0 * M_PI * 997.0 * static_cast<double>(i) / 44100.0));
    r = l;
    EXPECT_NEAR(bake::integratedLoudness(l, r, 44100), 0.0, 0.15);
    // A factor of 0.1 is -20 dB, and the reading has to fall by the same amount.
    for (float& s : l) s *= 0.1f;
    for (float& s : r) s *= 0.1f;
    EXPECT_NEAR(bake::integratedLoudness(l, r, 44100), -20.0, 0.15);
}

TEST(Limiter, KeepsEveryPeakUnderTheCeiling) {
    std::vector<float> l(44100), r(44100);
    for (size_t i = 0; i < l.size(); ++i) {
        l[i] = static_cast<float>(0.5 * std::sin(static_cast<double>(i) * 0.05));
        r[i] = l[i];
    }
    // The sine peaks at 0.5, so these two spikes alone exceed the ceiling, one in each channel.
    l[20000] = 2.0f;
    r[30000] = -3.0f;
    bake::limitPeaks(l, r, 0.89f, 0.1f, 44100);
    for (size_t i = 0; i < l.size(); ++i) {
        ASSERT_LE(std::fabs(l[i]), 0.89f + 1e-6f) << i;
        ASSERT_LE(std::fabs(r[i]), 0.89f + 1e-6f) << i;
    }
    EXPECT_NEAR(l[5000], static_cast<float>(0.5 * std::sin(5000 * 0.05)), 1e-6f);  // untouched away from peaks
}

TEST(Mp3, EncodingIsRepeatableAndDecodes) {
    std::vector<float> pcm(44100 * 2 * 2);
    for (size_t i = 0; i < pcm.size() / 2; ++i) {
        pcm[2 * i] = static_cast<float>(0.3 * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / 44100.0));
        pcm[2 * i + 1] = static_cast<float>(0.3 * std::sin(2.0 * M_PI * 660.0 * static_cast<double>(i) / 44100.0));
    }
    std::vector<uint8_t> a, b;
    std::string error;
    ASSERT_TRUE(bake::encodeMp3(pcm, a, error)) << error;
    ASSERT_TRUE(bake::encodeMp3(pcm, b, error)) << error;
    EXPECT_EQ(a, b);

    ASSERT_EQ(mpg123_init(), MPG123_OK);
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    ASSERT_NE(mh, nullptr);
    mpg123_param(mh, MPG123_FLAGS, MPG123_QUIET, 0.0);
    mpg123_format_none(mh);
    // With all other formats cleared, the output can only be stereo float, which the byte
    // arithmetic below relies on.
    mpg123_format(mh, 44100, MPG123_STEREO, MPG123_ENC_FLOAT_32);
    ASSERT_EQ(mpg123_open_feed(mh), MPG123_OK);
    std::vector<float> decoded(44100 * 4);
    size_t got = 0, done = 0;
    int ret = mpg123_decode(mh, a.data(), a.size(), decoded.data(), decoded.size() * sizeof(float), &done);
    got += done;
    // The format notice comes before the first samples and is not an error. All input was fed in
    // the first call, so later calls only drain the decoder.
    while (ret == MPG123_NEW_FORMAT || ret == MPG123_OK) {
        ret = mpg123_decode(mh, nullptr, 0, reinterpret_cast<unsigned char*>(decoded.data()) + got,
                            decoded.size() * sizeof(float) - got, &done);
        got += done;
        // An OK that delivers nothing would otherwise repeat forever.
        if (done == 0 && ret == MPG123_OK) break;
    }
    mpg123_delete(mh);
    // Bytes become stereo frames; the result may be short by one MP3 frame of 1152 samples.
    EXPECT_GE(got / sizeof(float) / 2, static_cast<size_t>(44100 * 2 - 1152));
}

}  // namespace

}  // namespace velorin
