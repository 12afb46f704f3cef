#include "soundtrack_instruments.h"

namespace velorin {

namespace bake {
namespace {

// Opcode lists (postfix). Parameters follow the order documented in synth.h.
using O = Op;

// Warm pad: two detuned saws, slowly breathing low-pass, long swell.
const OpCode kPadCodes[] = {
    {O::Saw, {1.0f, -9.0f, 0.45f}},
    {O::Saw, {1.0f, 8.0f, 0.45f}},
    {O::Add, {}},
    {O::LowPass, {950.0f, 0.8f, 0.0f, 0.0f, 0.07f, 0.8f}},
    {O::Envelope, {1.8f, 2.0f, 0.8f, 2.4f}},
    {O::Multiply, {}},
};

// Night wind: noise through a resonant band-pass that drifts.
const OpCode kWindCodes[] = {
    {O::Noise, {0.6f}},
    {O::BandPass, {520.0f, 2.5f, 0.0f, 0.0f, 0.045f, 1.4f}},
    {O::LowPass, {2400.0f, 0.7f}},
    {O::Envelope, {4.0f, 1.0f, 1.0f, 4.0f}},
    {O::Multiply, {}},
};

// Glassy bell: inharmonic sine partials, the upper ones dying first.
const OpCode kBellCodes[] = {
    {O::Sine, {1.0f, 0.0f, 0.6f}},
    {O::Envelope, {0.002f, 3.5f, 0.0f, 3.0f}},
    {O::Multiply, {}},
    {O::Sine, {2.76f, 0.0f, 0.3f}},
    {O::Envelope, {0.002f, 1.4f, 0.0f, 1.2f}},
    {O::Multiply, {}},
    {O::Add, {}},
    {O::Sine, {5.40f, 0.0f, 0.15f}},
    {O::Envelope, {0.001f, 0.5f, 0.0f, 0.5f}},
    {O::Multiply, {}},
    {O::Add, {}},
};

// Round sub bass: sine plus a little triangle, gently filtered.
const OpCode kBassCodes[] = {
    {O::Sine, {1.0f, 0.0f, 0.8f}},
    {O::Triangle, {1.0f, 0.0f, 0.35f}},
    {O::Add, {}},
    {O::LowPass, {420.0f, 0.9f, 1.0f, 0.08f}},
    {O::Envelope, {0.006f, 0.5f, 0.6f, 0.12f}},
    {O::Multiply, {}},
};

// Soft kick: a sine falling two octaves, lightly saturated.
const OpCode kKickCodes[] = {
    {O::Sine, {1.0f, 0.0f, 1.0f, 2.2f, 0.035f}},
    {O::Envelope, {0.001f, 0.45f, 0.0f, 0.08f}},
    {O::Multiply, {}},
    {O::Drive, {1.6f}},
};

// Closed hat: high-passed noise, very short.
const OpCode kHatCodes[] = {
    {O::Noise, {0.8f}},
    {O::HighPass, {7200.0f, 0.9f}},
    {O::BandPass, {10000.0f, 0.8f}},
    {O::Envelope, {0.001f, 0.07f, 0.0f, 0.04f}},
    {O::Multiply, {}},
};

// Brushed snare: band-passed noise burst over a short tonal body.
const OpCode kSnareCodes[] = {
    {O::Noise, {0.9f}},
    {O::BandPass, {1900.0f, 0.9f, 0.6f, 0.05f}},
    {O::Envelope, {0.002f, 0.25f, 0.0f, 0.15f}},
    {O::Multiply, {}},
    {O::Sine, {1.0f, 0.0f, 0.35f, 0.6f, 0.03f}},
    {O::Envelope, {0.001f, 0.12f, 0.0f, 0.06f}},
    {O::Multiply, {}},
    {O::Add, {}},
};

// Plucked arpeggio: saw and square through a resonant low-pass that snaps shut.
const OpCode kArpCodes[] = {
    {O::Saw, {1.0f, 0.0f, 0.5f}},
    {O::Square, {1.0f, 6.0f, 0.25f}},
    {O::Add, {}},
    {O::LowPass, {-1.5f, 2.8f, 3.2f, 0.12f}},
    {O::Envelope, {0.003f, 0.35f, 0.0f, 0.25f}},
    {O::Multiply, {}},
};

// Choir: detuned saws and breath noise through a vowel filter that drifts between a, o and u.
const OpCode kChoirCodes[] = {
    {O::Saw, {1.0f, -6.0f, 0.5f}},
    {O::Saw, {1.0f, 7.0f, 0.5f}},
    {O::Add, {}},
    {O::Noise, {0.08f}},
    {O::Add, {}},
    {O::Formant, {1.5f, 1.2f, 0.11f, 7.0f}},
    {O::Envelope, {1.2f, 1.0f, 0.85f, 2.2f}},
    {O::Multiply, {}},
};

// Lead: soft square-saw with a gentle filter blip.
const OpCode kLeadCodes[] = {
    {O::Square, {1.0f, 0.0f, 0.35f}},
    {O::Saw, {1.0f, 4.0f, 0.35f}},
    {O::Add, {}},
    {O::Sine, {2.0f, 0.0f, 0.15f}},
    {O::Add, {}},
    {O::LowPass, {-3.0f, 1.3f, 1.5f, 0.3f}},
    {O::Envelope, {0.02f, 0.6f, 0.55f, 0.6f}},
    {O::Multiply, {}},
};

template <int N>
constexpr Patch patchOf(const OpCode (&codes)[N]) {
    return Patch{codes, N};
}

}  // namespace

const InstrumentMix kInstruments[kInstrumentCount] = {
    {"pad", patchOf(kPadCodes), 0.30f, 0.0f, 0.55f, 0.0f},
    {"wind", patchOf(kWindCodes), 0.22f, -0.3f, 0.4f, 0.0f},
    {"bell", patchOf(kBellCodes), 0.20f, 0.35f, 0.6f, 0.35f},
    {"bass", patchOf(kBassCodes), 0.50f, 0.0f, 0.05f, 0.0f},
    {"kick", patchOf(kKickCodes), 0.60f, 0.0f, 0.08f, 0.0f},
    {"hat", patchOf(kHatCodes), 0.18f, 0.25f, 0.2f, 0.1f},
    {"snare", patchOf(kSnareCodes), 0.30f, -0.1f, 0.35f, 0.0f},
    {"arp", patchOf(kArpCodes), 0.16f, -0.25f, 0.35f, 0.45f},
    {"choir", patchOf(kChoirCodes), 0.22f, 0.15f, 0.6f, 0.1f},
    {"lead", patchOf(kLeadCodes), 0.16f, 0.1f, 0.45f, 0.35f},
};

}  // namespace bake

}  // namespace velorin
