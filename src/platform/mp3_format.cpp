#include "platform/mp3_format.h"

#include <cstdio>
#include <vector>

namespace velorin {

namespace {

// Bit rates in kbit/s by header index; index 0 (free format) and 15 are not accepted.
const int32_t kBitratesMpeg1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
const int32_t kBitratesMpeg2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
// Sample rates by version bits (0: MPEG 2.5, 2: MPEG 2, 3: MPEG 1) and header index.
const int32_t kSampleRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};

struct FrameHeader {
    int32_t version;  // the two version bits
    int32_t sampleRate;
    int32_t channels;
    int32_t bitrateKbps;
    int32_t samplesPerFrame;
    int32_t bytes;  // with padding
    int32_t padding;
};

bool readHeader(const uint8_t* p, FrameHeader* h) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int32_t version = (p[1] >> 3) & 3;
    const int32_t layer = (p[1] >> 1) & 3;
    const int32_t bitrateIndex = p[2] >> 4;
    const int32_t rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
    const bool mpeg1 = version == 3;
    h->version = version;
    h->sampleRate = kSampleRates[version][rateIndex];
    h->channels = (p[3] >> 6) == 3 ? 1 : 2;
    h->bitrateKbps = (mpeg1 ? kBitratesMpeg1 : kBitratesMpeg2)[bitrateIndex];
    h->samplesPerFrame = mpeg1 ? 1152 : 576;
    h->padding = (p[2] >> 1) & 1;
    // samplesPerFrame / 8 bytes per bit of rate: 144 for MPEG 1, 72 for MPEG 2 and 2.5.
    h->bytes = h->samplesPerFrame / 8 * h->bitrateKbps * 1000 / h->sampleRate + h->padding;
    return true;
}

bool sameStream(const FrameHeader& a, const FrameHeader& b) {
    return a.version == b.version && a.sampleRate == b.sampleRate;
}

// Length of an ID3v2 tag at the start (its header, syncsafe size and optional footer), else 0.
std::size_t id3TagLength(const uint8_t* bytes, std::size_t size) {
    if (size < 10 || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3') return 0;
    if ((bytes[6] | bytes[7] | bytes[8] | bytes[9]) & 0x80) return 0;
    const std::size_t body = (std::size_t{bytes[6]} << 21) | (std::size_t{bytes[7]} << 14) |
                             (std::size_t{bytes[8]} << 7) | std::size_t{bytes[9]};
    const std::size_t footer = (bytes[5] & 0x10) ? 10 : 0;
    return 10 + body + footer;
}

}  // namespace

bool findMp3Format(const uint8_t* bytes, std::size_t size, Mp3Format* format) {
    const std::size_t start = id3TagLength(bytes, size);
    if (start >= size) return false;
    const std::size_t end = size - start > kMaxMp3Search ? start + kMaxMp3Search : size;
    for (std::size_t at = start; at + 4 <= end; ++at) {
        FrameHeader first, next;
        if (!readHeader(bytes + at, &first)) continue;
        const std::size_t following = at + static_cast<std::size_t>(first.bytes);
        // A file of a single frame has nothing to confirm it with; it is accepted as it stands.
        const bool confirmed =
            following + 4 > size ? following == size : readHeader(bytes + following, &next) && sameStream(first, next);
        if (!confirmed) continue;
        format->sampleRate = first.sampleRate;
        format->channels = first.channels;
        format->bitrateKbps = first.bitrateKbps;
        format->frameBytes = first.bytes - first.padding;
        format->samplesPerFrame = first.samplesPerFrame;
        format->firstFrame = at;
        return true;
    }
    return false;
}

int32_t countMp3Frames(const uint8_t* bytes, std::size_t size, const Mp3Format& format) {
    int32_t frames = 0;
    std::size_t at = format.firstFrame;
    FrameHeader header;
    while (at + 4 <= size && readHeader(bytes + at, &header) && header.sampleRate == format.sampleRate &&
           at + static_cast<std::size_t>(header.bytes) <= size) {
        ++frames;
        at += static_cast<std::size_t>(header.bytes);
    }
    return frames;
}

bool fileHoldsMp3Stream(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    // Past the tag (a cover picture can make it large), then the window findMp3Format searches and
    // the frame that confirms the first one.
    uint8_t header[10];
    const std::size_t headerBytes = std::fread(header, 1, sizeof header, file);
    const std::size_t tag = id3TagLength(header, headerBytes);
    std::vector<uint8_t> bytes(kMaxMp3Search + (std::size_t{1} << 13));
    std::size_t size = 0;
    if (std::fseek(file, static_cast<long>(tag), SEEK_SET) == 0) size = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    Mp3Format format;
    return findMp3Format(bytes.data(), size, &format);
}

}  // namespace velorin
