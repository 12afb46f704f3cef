#pragma once

#include "platform/mp3_format.h"

#include <cstddef>
#include <cstdint>

// Comes first: the headers after it use its types without including it.
#include <windows.h>

#include <mmreg.h>

namespace velorin {

// A decoded track: interleaved 16-bit samples in a memAlloc block.
struct PcmTrack {
    uint8_t* bytes = nullptr;
    std::size_t size = 0;
    WAVEFORMATEX format{};
};

// The 16-bit PCM format that `mp3` decodes to: same rate and channels.
WAVEFORMATEX pcmFormatFor(const Mp3Format& mp3);

// Decodes the whole Layer III stream in `file` with the MP3 codec that comes with the system,
// through the Audio Compression Manager. False (and nothing held) when no codec accepts the stream
// or not a single sample comes out; a stream damaged part way keeps what decoded.
bool decodeMp3(const uint8_t* file, std::size_t size, const Mp3Format& mp3, PcmTrack* track);
void freePcmTrack(PcmTrack& track);

}  // namespace velorin
