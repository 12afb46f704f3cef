#pragma once

#include <cstddef>
#include <cstdint>

namespace velorin {

// What the first audio frame of an MPEG-1/2/2.5 Layer III file says about the stream: enough to
// describe it to a decoder and to an output device. Pure parsing, no system calls.
struct Mp3Format {
    int32_t sampleRate = 0;   // Hz
    int32_t channels = 0;     // 1 or 2
    int32_t bitrateKbps = 0;  // of the first frame
    int32_t frameBytes = 0;   // length of the first frame without its padding byte
    int32_t samplesPerFrame = 0;
    std::size_t firstFrame = 0;  // offset of the first frame, after any ID3v2 tag
};

// Finds the first frame header that a second valid header follows exactly one frame later (a lone
// sync pattern inside tag or garbage bytes does not count). False when the bytes hold no Layer III
// stream within the first kMaxMp3Search bytes after the tag.
constexpr std::size_t kMaxMp3Search = std::size_t{1} << 20;
bool findMp3Format(const uint8_t* bytes, std::size_t size, Mp3Format* format);

// Whether the file at `path` counts as a playable soundtrack: its first kMaxMp3Search bytes after
// the tag hold a Layer III stream. Both players decide by this (Linux before it hands the file to
// its mixer, which would take WAV or module data under an .mp3 name for MP3 and play nothing), and
// so does the capture tool before it puts a soundtrack into a video. Open only regular files:
// opening a named pipe blocks.
bool fileHoldsMp3Stream(const char* path);

// Frames from `format.firstFrame` to the end, walking the frame headers; stops at the first byte
// that does not start a frame of the same stream.
int32_t countMp3Frames(const uint8_t* bytes, std::size_t size, const Mp3Format& format);

}  // namespace velorin
