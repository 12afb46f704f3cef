// Decoding with the MP3 codec of the system (under Wine, its own ACM codec).

#include "platform/win32/mp3_decode.h"

#include "test_media.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velorin {

namespace {

struct Decoded {
    bool ok = false;
    PcmTrack track;
    ~Decoded() { freePcmTrack(track); }
};

void decodeBytes(const std::vector<uint8_t>& bytes, Decoded& out) {
    Mp3Format mp3;
    ASSERT_TRUE(findMp3Format(bytes.data(), bytes.size(), &mp3));
    out.ok = decodeMp3(bytes.data(), bytes.size(), mp3, &out.track);
}

const int16_t* samples(const PcmTrack& t) { return reinterpret_cast<const int16_t*>(t.bytes); }

// Upward zero crossings of the left channel over frames [first, end), per second.
double crossingsPerSecond(const PcmTrack& t, size_t first, size_t end) {
    int crossings = 0;
    for (size_t i = first + 1; i < end; ++i)
        if (samples(t)[(i - 1) * 2] < 0 && samples(t)[i * 2] >= 0) ++crossings;
    return crossings * 44100.0 / static_cast<double>(end - first);
}

}  // namespace

TEST(Mp3Decode, SineComesOutAtItsPitchLengthAndLevel) {
    REQUIRE_TEST_MEDIA();
    Decoded d;
    decodeBytes(readTestFile(testMediaFolder() + "\\sine440.mp3"), d);
    ASSERT_TRUE(d.ok);
    const WAVEFORMATEX& f = d.track.format;
    EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(f.nChannels, 2);
    EXPECT_EQ(f.nSamplesPerSec, 44100u);
    EXPECT_EQ(f.wBitsPerSample, 16);
    ASSERT_EQ(d.track.size % 4, 0u);

    // Two seconds, give or take the codec's delay and padding (a few frames of 1152 samples).
    const size_t frames = d.track.size / 4;
    EXPECT_NEAR(static_cast<double>(frames), 88200.0, 4 * 1152.0);
    EXPECT_NEAR(crossingsPerSecond(d.track, 22050, 66150), 440.0, 3.0);
    int peak = 0;
    for (size_t i = 22050; i < 66150; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples(d.track)[i * 2])));
    EXPECT_GT(peak, 32768 / 4) << "the sine is there at its level";
}

TEST(Mp3Decode, DamageInTheMiddleKeepsWhatDecodes) {
    REQUIRE_TEST_MEDIA();
    std::vector<uint8_t> bytes = readTestFile(testMediaFolder() + "\\sine440.mp3");
    ASSERT_GT(bytes.size(), 20000u);
    // Overwrite a stretch in the middle, headers and all.
    for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 3000; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    Decoded d;
    decodeBytes(bytes, d);
    ASSERT_TRUE(d.ok);
    EXPECT_GT(d.track.size / 4, 44100u / 2) << "at least the part before the damage";
    EXPECT_NEAR(crossingsPerSecond(d.track, 4410, 22050), 440.0, 3.0);
}

TEST(Mp3Decode, ACutFileGivesItsWholeFrames) {
    REQUIRE_TEST_MEDIA();
    std::vector<uint8_t> bytes = readTestFile(testMediaFolder() + "\\sine440.mp3");
    bytes.resize(10000);
    Mp3Format mp3;
    ASSERT_TRUE(findMp3Format(bytes.data(), bytes.size(), &mp3));
    const int32_t whole = countMp3Frames(bytes.data(), bytes.size(), mp3);
    Decoded d;
    decodeBytes(bytes, d);
    ASSERT_TRUE(d.ok);
    // Every whole frame but the first (the encoder's information frame) carries sound; the codec
    // may hold back or add up to a frame at either end.
    EXPECT_NEAR(static_cast<double>(d.track.size / 4), (whole - 1) * 1152.0, 2 * 1152.0);
    EXPECT_NEAR(crossingsPerSecond(d.track, 4000, 20000), 440.0, 5.0);
}

TEST(Mp3Decode, TheSoundtrackDecodesWhole) {
    REQUIRE_TEST_MEDIA();
    const std::vector<uint8_t> bytes = readTestFile(testMediaFolder() + "\\velorin4.mp3");
    ASSERT_FALSE(bytes.empty()) << "velorin4.mp3 is missing from the test sounds";
    Mp3Format mp3;
    ASSERT_TRUE(findMp3Format(bytes.data(), bytes.size(), &mp3));
    const int32_t frames = countMp3Frames(bytes.data(), bytes.size(), mp3);
    Decoded d;
    decodeBytes(bytes, d);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.track.format.nSamplesPerSec, static_cast<DWORD>(mp3.sampleRate));
    EXPECT_EQ(d.track.format.nChannels, mp3.channels);
    // Every frame comes out, give or take the codec's delay.
    const double decoded = static_cast<double>(d.track.size / d.track.format.nBlockAlign);
    EXPECT_NEAR(decoded, static_cast<double>(frames) * mp3.samplesPerFrame, 2.0 * mp3.samplesPerFrame);
    EXPECT_GE(decoded / mp3.sampleRate, 177.0) << "the track covers the demo";
    // Music, not silence: the level over the whole track.
    double sumSquares = 0;
    const size_t count = d.track.size / 2;
    for (size_t i = 0; i < count; ++i) sumSquares += static_cast<double>(samples(d.track)[i]) * samples(d.track)[i];
    EXPECT_GT(std::sqrt(sumSquares / static_cast<double>(count)), 300.0);
}

}  // namespace velorin
