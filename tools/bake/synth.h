#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velorin {

// A small subtractive/additive synthesizer. An instrument is a compact list of opcodes in postfix
// order: sources push a node, filters and shapers take the node below them, Multiply and Add
// take two. Building the list yields a tree of processing nodes stored children-first, so one pass
// over the array in order evaluates it.
namespace bake {

constexpr int kSynthRate = 44100;
constexpr int kSynthBlock = 64;

enum class Op : uint8_t {
    Saw,       // p: ratio to note pitch, detune cents, level, pitch drop octaves, drop time
    Square,    // as Saw
    Triangle,  // as Saw
    Sine,      // as Saw
    Noise,     // p: level
    Envelope,  // p: attack, decay, sustain, release (seconds; decay/release to about 1 %)
    LowPass,   // p: cutoff Hz (negative = multiple of note pitch), Q, env octaves, env decay, lfo Hz, lfo octaves
    BandPass,  // as LowPass
    HighPass,  // as LowPass
    Formant,   // p: vowel 0..4 (a e i o u), vowel swing, swing Hz, Q
    Multiply,  // two inputs
    Add,       // two inputs
    Gain,      // p: factor
    Drive,     // p: drive amount (soft saturation)
};

struct OpCode {
    Op op;
    float p[6];
};

struct Patch {
    const OpCode* codes;
    int count;
};

// True when the opcode list forms exactly one tree (used by the tests on every instrument).
bool patchIsValid(const Patch& patch);

// Seconds the patch keeps sounding after its note ends (the longest envelope release).
float patchTail(const Patch& patch);

struct NoteEvent {
    double start = 0.0;   // seconds
    float length = 0.0f;  // gate time in seconds
    float pitch = 60.0f;  // MIDI note number (fractional allowed)
    float velocity = 1.0f;
};

// Samples one note of the patch lasts: its length plus the patch's tail.
size_t noteSampleCount(const Patch& patch, const NoteEvent& note);

// Renders one note into out[0 .. noteSampleCount) (every sample written). `seed` varies noise and
// oscillator phases between notes deterministically.
void renderNote(const Patch& patch, const NoteEvent& note, uint32_t seed, float* out);

// Convenience form that sizes the vector to the note.
void renderNote(const Patch& patch, const NoteEvent& note, uint32_t seed, std::vector<float>& out);

}  // namespace bake

}  // namespace velorin
