/*
 * Turns the composed score into finished interleaved stereo. Two threads each render half of the
 * instruments into their own buses, which are then summed, run through delay, reverb and high-pass
 * filters, faded, brought to a target loudness and limited. The order matters, since each stage
 * works in place on the result of the one before.
 */
#include "soundtrack.h"

#include <sys/mman.h>
#include <chrono>
#include <cmath>
#include <ctime>

#include <cstdint>
#include <thread>

#include "bake_hash.h"
#include "soundtrack_instruments.h"
#include "soundtrack_score.h"
#include "synth.h"
#include "synth_effects.h"

namespace velorin {

namespace bake {
namespace {

constexpr float kTargetLoudness = -16.0f;
constexpr float kCeiling = 0.89f;  // -1 dBFS, leaving room for the encoder's overshoot

// Reads the clock of the calling thread, so each thread has to measure itself.
double threadCpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Zeroed storage for a whole track. The buses take a few hundred megabytes; asking for
// transparent huge pages before the first touch saves most of the page faults of filling them.
void allocateTrack(std::vector<float>& v, size_t n) {
    const uintptr_t huge = uintptr_t{2} << 20;
    v.clear();
    v.shrink_to_fit();
    v.reserve(n);
    // Rounds the start up and the end down to 2 MiB, so the advice covers whole huge pages inside
    // the reservation; a small track has none and skips it. The result is ignored because this is
    // only a hint.
    uintptr_t begin = (reinterpret_cast<uintptr_t>(v.data()) + huge - 1) & ~(huge - 1);
    uintptr_t end = reinterpret_cast<uintptr_t>(v.data() + n) & ~(huge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    // Fits in the reserved capacity, so the advised memory is kept and first touched here.
    v.assign(n, 0.0f);
}

// The dry stereo pair plus mono sends for reverb and delay, all of equal length.
struct Buses {
    std::vector<float> left, right, reverb, delay;
    void init(size_t n) {
        allocateTrack(left, n);
        allocateTrack(right, n);
        allocateTrack(reverb, n);
        allocateTrack(delay, n);
    }
};

// Renders every note of the instruments whose index has the given parity. The split is fixed
// (not derived from the core count) so the summation order, and thus every bit, never changes.
void renderGroup(const std::vector<ScoredNote>& score, int parity, Buses& buses) {
    std::vector<float> voice;
    uint32_t serial = 0;
    for (const ScoredNote& sn : score) {
        // Counts skipped notes too, so a note's seed does not depend on which group renders it.
        ++serial;
        if (sn.instrument % 2 != parity) continue;
        const InstrumentMix& mix = kInstruments[sn.instrument];
        size_t count = noteSampleCount(mix.patch, sn.note);
        if (voice.size() < count) voice.resize(count);  // grows rarely; every sample gets written
        renderNote(mix.patch, sn.note, hash2(serial, static_cast<uint32_t>(sn.instrument)), voice.data());
        // Equal-power panning: pan -1 gives angle 0 and left only, pan 0 gives about 0.707 on both
        // sides.
        float angle = (mix.pan + 1.0f) * 0.78539816f;
        float gl = std::cos(angle) * mix.gain, gr = std::sin(angle) * mix.gain;
        size_t first = static_cast<size_t>(std::lround(sn.note.start * kSampleRate));
        size_t n = buses.left.size();
        // Notes that ring past the end of the track are cut off there.
        for (size_t i = 0; i < count && first + i < n; ++i) {
            float v = voice[i];
            buses.left[first + i] += v * gl;
            buses.right[first + i] += v * gr;
            buses.reverb[first + i] += v * mix.gain * mix.reverb;
            buses.delay[first + i] += v * mix.gain * mix.delay;
        }
    }
}

}  // namespace

void renderSoundtrack(std::vector<float>& stereo, SynthTiming* timing) {
    auto wallStart = std::chrono::steady_clock::now();
    double cpuStart = threadCpuSeconds();
    double secondThreadCpu = 0.0;
    size_t n = static_cast<size_t>(kSoundtrackSeconds * kSampleRate);
    std::vector<ScoredNote> score;
    composeScore(score);

    Buses groups[2];
    groups[0].init(n);
    groups[1].init(n);
    // The threads share the score read-only and write to separate buses, so no lock is needed. The
    // second thread's CPU time may be read only after the join.
    std::thread second([&] {
        double t0 = threadCpuSeconds();
        renderGroup(score, 1, groups[1]);
        secondThreadCpu = threadCpuSeconds() - t0;
    });
    renderGroup(score, 0, groups[0]);
    second.join();

    Buses& mix = groups[0];
    for (size_t i = 0; i < n; ++i) {
        mix.left[i] += groups[1].left[i];
        mix.right[i] += groups[1].right[i];
        mix.reverb[i] += groups[1].reverb[i];
        mix.delay[i] += groups[1].delay[i];
    }
    // Frees the second set of buses before the effects run.
    groups[1] = Buses();
    // A dotted eighth at 120 bpm.
    addPingPongDelay(mix.delay, 0.375f, 0.45f, 0.35f, mix.left, mix.right);
    addReverb(mix.reverb, 4.8f, 0.4f, mix.left, mix.right);
    highPass(mix.left, 25.0f);
    highPass(mix.right, 25.0f);

    // Fades before the loudness is measured, so the measurement includes the fade. The cosine
    // falls from 1 to 0, passing 0.5 halfway.
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float fade = 1.0f;
        if (t >= kFadeEnd)
            fade = 0.0f;
        else if (t > kFadeStart)
            fade = 0.5f + 0.5f * std::cos(3.14159265f * (t - kFadeStart) / (kFadeEnd - kFadeStart));
        mix.left[i] *= fade;
        mix.right[i] *= fade;
    }

    double loudness = integratedLoudness(mix.left, mix.right, kSampleRate);
    // A track at -22 needs 6 dB, a gain of about 2. Near silence the gain stays 1 instead of
    // becoming enormous.
    float gain = loudness > -150.0 ? static_cast<float>(std::pow(10.0, (kTargetLoudness - loudness) / 20.0)) : 1.0f;
    for (size_t i = 0; i < n; ++i) {
        mix.left[i] *= gain;
        mix.right[i] *= gain;
    }
    // Comes after the gain, which can push peaks over the ceiling.
    limitPeaks(mix.left, mix.right, kCeiling, 0.2f, kSampleRate);

    allocateTrack(stereo, n * 2);
    for (size_t i = 0; i < n; ++i) {
        // A hard clamp, so no stored sample exceeds the ceiling whatever the limiter leaves.
        stereo[2 * i] = std::fmax(-kCeiling, std::fmin(kCeiling, mix.left[i]));
        stereo[2 * i + 1] = std::fmax(-kCeiling, std::fmin(kCeiling, mix.right[i]));
    }
    if (timing) {
        // Adds both threads' CPU time, so it can exceed the wall time.
        timing->cpuSeconds = threadCpuSeconds() - cpuStart + secondThreadCpu;
        timing->wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
}

}  // namespace bake

}  // namespace velorin
