#include "platform/win32/mp3_decode.h"

#include "platform/runtime.h"

#include <msacm.h>

namespace velorin {

namespace {

// Compressed bytes handed to the codec per call: a handful of frames, so that a call the codec
// refuses over damaged bytes costs little of the track.
constexpr DWORD kSourceChunk = 4 * 1024;
// A run of refused calls this long (over 100 KB of bytes the codec cannot read) ends the decoding.
constexpr int kMaxRefusedChunks = 25;

MPEGLAYER3WAVEFORMAT sourceFormatFor(const Mp3Format& mp3) {
    MPEGLAYER3WAVEFORMAT source{};
    source.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    source.wfx.nChannels = static_cast<WORD>(mp3.channels);
    source.wfx.nSamplesPerSec = static_cast<DWORD>(mp3.sampleRate);
    source.wfx.nAvgBytesPerSec = static_cast<DWORD>(mp3.bitrateKbps) * 1000 / 8;
    source.wfx.nBlockAlign = 1;
    source.wfx.wBitsPerSample = 0;
    source.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    source.wID = MPEGLAYER3_ID_MPEG;
    source.fdwFlags = MPEGLAYER3_FLAG_PADDING_ISO;
    source.nBlockSize = static_cast<WORD>(mp3.frameBytes);
    source.nFramesPerBlock = 1;
    source.nCodecDelay = 0;
    return source;
}

// The decoded samples, grown by doubling should the codec give more than the frame count said.
struct PcmBuffer {
    uint8_t* bytes = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;

    bool reserve(std::size_t wanted) {
        if (wanted <= capacity) return true;
        std::size_t grown = capacity ? capacity : 1 << 16;
        while (grown < wanted) grown *= 2;
        void* moved = memRealloc(bytes, grown);
        if (!moved) return false;
        bytes = static_cast<uint8_t*>(moved);
        capacity = grown;
        return true;
    }
};

// One conversion call: `sourceBytes` from `source` (0 drains what the codec still holds) into
// `out`. Returns the source bytes the codec took, or -1 when the call failed.
long convert(HACMSTREAM stream, const uint8_t* source, DWORD sourceBytes, DWORD flags, uint8_t* scratch,
             DWORD scratchBytes, PcmBuffer& out) {
    // The header may not be prepared with an empty source; a drain passes one byte and uses none.
    ACMSTREAMHEADER header{};
    header.cbStruct = sizeof header;
    header.pbSrc = const_cast<uint8_t*>(source);
    header.cbSrcLength = sourceBytes ? sourceBytes : 1;
    header.pbDst = scratch;
    header.cbDstLength = scratchBytes;
    if (acmStreamPrepareHeader(stream, &header, 0) != MMSYSERR_NOERROR) return -1;
    header.cbSrcLength = sourceBytes;
    const MMRESULT result = acmStreamConvert(stream, &header, flags);
    long taken = -1;
    if (result == MMSYSERR_NOERROR && out.reserve(out.size + header.cbDstLengthUsed)) {
        copyBytes(out.bytes + out.size, scratch, header.cbDstLengthUsed);
        out.size += header.cbDstLengthUsed;
        taken = static_cast<long>(header.cbSrcLengthUsed);
    }
    header.cbSrcLength = sourceBytes ? sourceBytes : 1;
    acmStreamUnprepareHeader(stream, &header, 0);
    return taken;
}

}  // namespace

WAVEFORMATEX pcmFormatFor(const Mp3Format& mp3) {
    WAVEFORMATEX pcm{};
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    pcm.nChannels = static_cast<WORD>(mp3.channels);
    pcm.nSamplesPerSec = static_cast<DWORD>(mp3.sampleRate);
    pcm.wBitsPerSample = 16;
    pcm.nBlockAlign = static_cast<WORD>(mp3.channels * 2);
    pcm.nAvgBytesPerSec = pcm.nSamplesPerSec * pcm.nBlockAlign;
    return pcm;
}

bool decodeMp3(const uint8_t* file, std::size_t size, const Mp3Format& mp3, PcmTrack* track) {
    MPEGLAYER3WAVEFORMAT source = sourceFormatFor(mp3);
    WAVEFORMATEX pcm = pcmFormatFor(mp3);
    HACMSTREAM stream = nullptr;
    if (acmStreamOpen(&stream, nullptr, &source.wfx, &pcm, nullptr, 0, 0, 0) != MMSYSERR_NOERROR) return false;

    DWORD scratchBytes = 0;
    acmStreamSize(stream, kSourceChunk, &scratchBytes, ACM_STREAMSIZEF_SOURCE);
    // Codecs differ in how much of a chunk they decode at once; room for twice their estimate (and
    // never less than a second of sound) keeps the calls few.
    if (scratchBytes < pcm.nAvgBytesPerSec) scratchBytes = pcm.nAvgBytesPerSec;
    scratchBytes *= 2;
    auto* scratch = static_cast<uint8_t*>(memAlloc(scratchBytes));

    PcmBuffer out;
    const int32_t frames = countMp3Frames(file, size, mp3);
    out.reserve(static_cast<std::size_t>(frames + 1) * static_cast<std::size_t>(mp3.samplesPerFrame) * pcm.nBlockAlign);

    DWORD flags = ACM_STREAMCONVERTF_START | ACM_STREAMCONVERTF_BLOCKALIGN;
    std::size_t at = mp3.firstFrame;
    int refused = 0;
    while (scratch && at < size && refused < kMaxRefusedChunks) {
        const DWORD chunk = size - at > kSourceChunk ? kSourceChunk : static_cast<DWORD>(size - at);
        const std::size_t before = out.size;
        long taken = convert(stream, file + at, chunk, flags, scratch, scratchBytes, out);
        flags = ACM_STREAMCONVERTF_BLOCKALIGN;
        if (taken < 0) {
            // Damaged bytes: the codec finds the next frame after them by itself.
            ++refused;
            taken = static_cast<long>(chunk);
        } else {
            refused = 0;
            // A codec that neither takes input nor gives output is stuck on this chunk.
            if (taken == 0 && out.size == before) break;
        }
        at += static_cast<std::size_t>(taken);
    }
    // Whatever the codec still holds comes out with calls that bring no new input.
    for (int drains = 0; scratch && drains < 64; ++drains) {
        const std::size_t before = out.size;
        if (convert(stream, file, 0, ACM_STREAMCONVERTF_END, scratch, scratchBytes, out) < 0 || out.size == before)
            break;
    }
    acmStreamClose(stream, 0);
    if (scratch) memFree(scratch);

    // Whole sample frames only.
    out.size -= out.size % pcm.nBlockAlign;
    if (out.size == 0) {
        if (out.bytes) memFree(out.bytes);
        return false;
    }
    track->bytes = out.bytes;
    track->size = out.size;
    track->format = pcm;
    return true;
}

void freePcmTrack(PcmTrack& track) {
    if (track.bytes) memFree(track.bytes);
    track = PcmTrack{};
}

}  // namespace velorin
