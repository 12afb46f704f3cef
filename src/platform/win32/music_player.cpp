#include "platform/music_player.h"

#include "platform/mp3_format.h"
#include "platform/runtime.h"
#include "platform/runtime/file_read.h"
#include "platform/win32/mp3_decode.h"

// Comes first: the headers after it use its types without including it.
#include <windows.h>

#include <mmsystem.h>

namespace velorin {

namespace MusicPlayer {

namespace {

// A music file larger than this is not ours.
constexpr std::size_t kMaxMusicBytes = std::size_t{1} << 28;

// Never released: the process ends right after the demo, and the device plays from the track until
// then. The whole track is decoded up front, so playing costs the demo nothing per frame.
HWAVEOUT gDevice = nullptr;
WAVEHDR gBuffer{};
PcmTrack gTrack;
bool gReady = false;

// Opens the default output for the file's format, then decodes the file into one looping buffer.
bool load(const uint8_t* file, std::size_t size) {
    Mp3Format mp3;
    if (!findMp3Format(file, size, &mp3)) return false;
    WAVEFORMATEX pcm = pcmFormatFor(mp3);
    if (waveOutOpen(&gDevice, WAVE_MAPPER, &pcm, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        gDevice = nullptr;
        return false;
    }
    if (!decodeMp3(file, size, mp3, &gTrack) || gTrack.size > 0xFFFFFFFFu) return false;
    gBuffer.lpData = reinterpret_cast<LPSTR>(gTrack.bytes);
    gBuffer.dwBufferLength = static_cast<DWORD>(gTrack.size);
    gBuffer.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    // As good as forever: four billion passes of the track.
    gBuffer.dwLoops = 0xFFFFFFFFu;
    return waveOutPrepareHeader(gDevice, &gBuffer, sizeof gBuffer) == MMSYSERR_NOERROR;
}

}  // namespace

bool init(const char* path) {
    std::size_t size = 0;
    auto* file = static_cast<uint8_t*>(readWholeFile(path, kMaxMusicBytes, &size));
    if (!file) return false;
    gReady = load(file, size);
    memFree(file);
    return gReady;
}

void play() {
    if (!gReady) return;
    // The buffer starts at its first sample: playback begins at 0 together with the clock.
    waveOutWrite(gDevice, &gBuffer, sizeof gBuffer);
}

}  // namespace MusicPlayer

}  // namespace velorin
