#pragma once
#include "synth.h"

namespace velorin {

namespace bake {

// The soundtrack's instruments, in mixing order.
enum Instrument : int { kPad, kWind, kBell, kBass, kKick, kHat, kSnare, kArp, kChoir, kLead, kInstrumentCount };

struct InstrumentMix {
    const char* name;
    Patch patch;
    float gain;
    float pan;     // -1 left .. +1 right
    float reverb;  // send levels
    float delay;
};

extern const InstrumentMix kInstruments[kInstrumentCount];

}  // namespace bake

}  // namespace velorin
