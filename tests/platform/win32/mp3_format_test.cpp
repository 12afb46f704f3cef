#include "platform/mp3_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace velorin {

namespace {

using Bytes = std::vector<uint8_t>;

struct FrameKind {
    uint8_t versionByte;  // sync, version, layer III, no CRC
    uint8_t rateByte;     // bit rate and sample rate indices (padding bit off)
    uint8_t modeByte;     // channel mode
    int bytes;            // frame length without padding
};

// MPEG 1, 128 kbit/s, 44100 Hz, stereo: 144 * 128000 / 44100 = 417 bytes.
const FrameKind kMpeg1 = {0xFB, 0x90, 0x00, 417};
// MPEG 2, 64 kbit/s, 22050 Hz, mono: 72 * 64000 / 22050 = 208 bytes.
const FrameKind kMpeg2Mono = {0xF3, 0x80, 0xC0, 208};

void appendFrame(Bytes& out, const FrameKind& kind, bool padded = false) {
    const size_t start = out.size();
    out.resize(start + kind.bytes + (padded ? 1 : 0), 0x55);
    out[start] = 0xFF;
    out[start + 1] = kind.versionByte;
    out[start + 2] = static_cast<uint8_t>(kind.rateByte | (padded ? 0x02 : 0));
    out[start + 3] = kind.modeByte;
}

Bytes frames(const FrameKind& kind, int count) {
    Bytes out;
    for (int i = 0; i < count; ++i) appendFrame(out, kind, i == 1);
    return out;
}

// An ID3v2 tag of `body` bytes (syncsafe size), its body holding a sync pattern of its own.
Bytes id3Tag(int body) {
    Bytes tag = {'I', 'D', '3', 4, 0, 0, 0, 0, static_cast<uint8_t>(body >> 7), static_cast<uint8_t>(body & 0x7F)};
    tag.resize(10 + body, 0);
    tag[20] = 0xFF;
    tag[21] = 0xFB;
    tag[22] = 0x90;
    return tag;
}

Bytes join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(Mp3Format, ReadsTheFirstFrameOfMpeg1AndMpeg2Streams) {
    Mp3Format f;
    const Bytes one = frames(kMpeg1, 3);
    ASSERT_TRUE(findMp3Format(one.data(), one.size(), &f));
    EXPECT_EQ(f.firstFrame, 0u);
    EXPECT_EQ(f.sampleRate, 44100);
    EXPECT_EQ(f.channels, 2);
    EXPECT_EQ(f.bitrateKbps, 128);
    EXPECT_EQ(f.frameBytes, 417);
    EXPECT_EQ(f.samplesPerFrame, 1152);
    EXPECT_EQ(countMp3Frames(one.data(), one.size(), f), 3) << "the second frame is padded to 418 bytes";

    const Bytes two = frames(kMpeg2Mono, 4);
    ASSERT_TRUE(findMp3Format(two.data(), two.size(), &f));
    EXPECT_EQ(f.sampleRate, 22050);
    EXPECT_EQ(f.channels, 1);
    EXPECT_EQ(f.bitrateKbps, 64);
    EXPECT_EQ(f.frameBytes, 208);
    EXPECT_EQ(f.samplesPerFrame, 576);
    EXPECT_EQ(countMp3Frames(two.data(), two.size(), f), 4);
}

TEST(Mp3Format, SkipsTheTagAndSyncPatternsThatNoFrameFollows) {
    Mp3Format f;
    const Bytes tagged = join(id3Tag(300), frames(kMpeg1, 2));
    ASSERT_TRUE(findMp3Format(tagged.data(), tagged.size(), &f));
    EXPECT_EQ(f.firstFrame, 310u);

    // Leading garbage with a lone header: the frame it announces is not followed by another.
    Bytes garbage(100, 0x00);
    garbage[10] = 0xFF;
    garbage[11] = 0xFB;
    garbage[12] = 0x90;
    const Bytes noisy = join(garbage, frames(kMpeg1, 2));
    ASSERT_TRUE(findMp3Format(noisy.data(), noisy.size(), &f));
    EXPECT_EQ(f.firstFrame, 100u);
    EXPECT_EQ(countMp3Frames(noisy.data(), noisy.size(), f), 2);

    // A stream cut inside its last frame counts only whole frames.
    Bytes cut = frames(kMpeg1, 3);
    cut.resize(cut.size() - 10);
    ASSERT_TRUE(findMp3Format(cut.data(), cut.size(), &f));
    EXPECT_EQ(countMp3Frames(cut.data(), cut.size(), f), 2);
}

TEST(Mp3Format, RefusesWhatIsNoLayerThreeStream) {
    const FrameKind layer2 = {0xFD, 0x90, 0x00, 417};
    const FrameKind reservedRate = {0xFB, 0x9C, 0x00, 417};  // sample rate index 3
    const FrameKind freeFormat = {0xFB, 0x00, 0x00, 417};    // bit rate index 0
    const FrameKind badBitrate = {0xFB, 0xF0, 0x00, 417};    // bit rate index 15
    const FrameKind reservedVersion = {0xEB, 0x90, 0x00, 417};
    const Bytes text = {'n', 'o', 't', ' ', 'm', 'u', 's', 'i', 'c'};
    Bytes tagPastEnd = join(id3Tag(50), frames(kMpeg1, 2));
    tagPastEnd[8] = 0x7F;  // claims more than the file holds
    struct Case {
        Bytes bytes;
        const char* what;
    };
    const Case cases[] = {
        {{}, "empty"},
        {text, "text"},
        {frames(layer2, 3), "layer II"},
        {frames(reservedRate, 3), "reserved sample rate"},
        {frames(freeFormat, 3), "free format"},
        {frames(badBitrate, 3), "bit rate index 15"},
        {frames(reservedVersion, 3), "reserved version"},
        {id3Tag(50), "a tag alone"},
        {tagPastEnd, "a tag longer than the file"},
    };
    for (const Case& c : cases) {
        Mp3Format f;
        EXPECT_FALSE(findMp3Format(c.bytes.data(), c.bytes.size(), &f)) << c.what;
    }
}

}  // namespace velorin
