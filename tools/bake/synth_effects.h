#pragma once
#include <vector>

namespace velorin {

// Bus effects and mastering for the soundtrack. All operate in place on whole tracks.
namespace bake {

// Stereo ping-pong echo of a mono send, added to the stereo buffers; the repeats are darkened.
void addPingPongDelay(const std::vector<float>& send, float seconds, float feedback, float damping,
                      std::vector<float>& left, std::vector<float>& right);

// Dense late reverberation (feedback delay network of eight lines) of a mono send, added to the
// stereo buffers. `decaySeconds` is the time to fall by 60 dB; `damping` 0..1 darkens the tail.
void addReverb(const std::vector<float>& send, float decaySeconds, float damping, std::vector<float>& left,
               std::vector<float>& right);

// Second-order high-pass (removes rumble and offset).
void highPass(std::vector<float>& samples, float cutoff);

// Integrated loudness of a stereo pair in LUFS (K-weighted, gated, 400 ms blocks).
double integratedLoudness(const std::vector<float>& left, const std::vector<float>& right, int rate);

// Look-ahead peak limiter: the gain drops before each peak so no sample exceeds `ceiling`, then
// recovers over `releaseSeconds`.
void limitPeaks(std::vector<float>& left, std::vector<float>& right, float ceiling, float releaseSeconds, int rate);

}  // namespace bake

}  // namespace velorin
