#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velorin {

namespace bake {

constexpr int kSampleRate = 44100;
constexpr float kSoundtrackSeconds = 180.0f;
// Section starts in seconds: the music changes where the demo cuts between shots.
constexpr float kSectionStarts[] = {0.0f, 24.0f, 39.0f, 53.0f, 73.0f, 91.5f, 109.5f, 131.5f};
constexpr int kSectionCount = 8;
constexpr float kFadeStart = 160.0f;
constexpr float kFadeEnd = 177.0f;

// Time spent synthesizing: wall clock, and the CPU time of the synthesizer's own threads (which
// does not depend on what else the machine is doing).
struct SynthTiming {
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
};

// Renders the whole piece: interleaved stereo floats at kSampleRate, mastered (loudness
// normalised, peaks limited below full scale).
void renderSoundtrack(std::vector<float>& stereo, SynthTiming* timing = nullptr);

// Encodes interleaved stereo floats at kSampleRate as a 192 kbit/s MP3 without tags.
bool encodeMp3(const std::vector<float>& stereo, std::vector<uint8_t>& mp3, std::string& error);

// Renders and encodes it as MP3; false with a one-line error when the encoder fails.
bool bakeSoundtrackMp3(std::vector<uint8_t>& mp3, std::string& error, SynthTiming* timing = nullptr);

}  // namespace bake

}  // namespace velorin
