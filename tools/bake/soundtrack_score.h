#pragma once
#include <vector>

#include "synth.h"

namespace velorin {

namespace bake {

struct ScoredNote {
    int instrument;
    NoteEvent note;
};

// The whole piece as note events, sorted by instrument and time. Deterministic: every choice
// comes from generators seeded by section and part.
void composeScore(std::vector<ScoredNote>& notes);

// Bit mask of the instruments that play in section `index` (bit i = Instrument i).
unsigned sectionParts(int index);

}  // namespace bake

}  // namespace velorin
