/*
 * Turns fixed chord, section and rhythm tables into one flat list of timed notes. composeScore
 * empties the caller's vector, lets composeSection append each section through a shared Composer,
 * and sorts at the end because a section writes its parts interleaved. Within a section the
 * chord-bound parts come first, then a beat loop adds drums and bells. Arpeggio, lead and bells
 * draw from one generator seeded per section, so adding or reordering a draw changes later choices
 * in that section but leaves the other sections alone.
 */
#include "soundtrack_score.h"

#include <algorithm>

#include "bake_hash.h"
#include "soundtrack.h"
#include "soundtrack_instruments.h"

namespace velorin {

namespace bake {
namespace {

struct Chord {
    int root;      // bass note
    // Only the first count entries are voiced; a four-note chord leaves tones[4] at zero, so loops
    // have to stop at count.
    int tones[5];  // voicing, ascending
    int count;
};

const Chord kDm9 = {38, {50, 53, 57, 60, 64}, 5};
const Chord kBbmaj9 = {34, {46, 50, 53, 57, 60}, 5};
const Chord kFmaj7 = {41, {48, 53, 57, 60, 64}, 5};
const Chord kCadd9 = {36, {48, 52, 55, 62}, 4};
const Chord kGm7 = {43, {50, 53, 55, 58}, 4};
const Chord kAm7 = {45, {48, 52, 55, 57, 64}, 5};

const Chord kProgressions[3][4] = {
    {kDm9, kBbmaj9, kFmaj7, kCadd9},  // i VI III VII
    {kGm7, kDm9, kBbmaj9, kAm7},      // iv i VI v
    {kBbmaj9, kCadd9, kAm7, kDm9},    // VI VII v i
};

constexpr unsigned bit(Instrument i) { return 1u << i; }

struct Section {
    int progression;
    float chordSeconds;
    unsigned parts;
    int arpStyle;  // 0 straight sixteenths, 1 high three-step figure, 2 sparse and fading
};

// One row per section of kSectionStarts: the arrangement changes at every shot cut.
const Section kSections[kSectionCount] = {
    {0, 4.0f, bit(kPad) | bit(kWind) | bit(kBell), 0},
    {0, 4.0f, bit(kPad) | bit(kBell) | bit(kBass) | bit(kKick), 0},
    {1, 2.0f, bit(kPad) | bit(kBass) | bit(kKick) | bit(kHat) | bit(kArp), 0},
    {0, 4.0f, bit(kPad) | bit(kBass) | bit(kKick) | bit(kHat) | bit(kSnare) | bit(kChoir), 0},
    {1, 4.0f, bit(kPad) | bit(kWind) | bit(kBell) | bit(kChoir), 0},
    {0, 2.0f, bit(kPad) | bit(kBass) | bit(kKick) | bit(kHat) | bit(kSnare) | bit(kArp) | bit(kLead), 0},
    {2, 4.0f, bit(kPad) | bit(kBass) | bit(kKick) | bit(kHat) | bit(kArp) | bit(kChoir) | bit(kLead), 1},
    {0, 4.0f, bit(kPad) | bit(kWind) | bit(kBell) | bit(kArp), 2},
};

const int kPentatonic[] = {50, 53, 55, 57, 60, 62, 65, 67, 69, 72, 74, 77, 79, 81, 84};
constexpr int kPentatonicCount = sizeof kPentatonic / sizeof kPentatonic[0];

constexpr float kBeat = 0.5f;  // 120 beats per minute, felt in half time
constexpr float kSixteenth = 0.125f;

struct Composer {
    std::vector<ScoredNote>& out;
    void add(int instrument, double start, float length, float pitch, float velocity) {
        // Only the start is tested: length is not clipped, so a note begun earlier may ring past
        // kFadeEnd.
        if (start >= kFadeEnd) return;
        ScoredNote n;
        n.instrument = instrument;
        n.note.start = start;
        n.note.length = length;
        n.note.pitch = pitch;
        n.note.velocity = velocity;
        out.push_back(n);
    }
};

// The last section runs to kFadeEnd (177 s), not to the 180 s length of the piece.
float sectionEnd(int s) { return s + 1 < kSectionCount ? kSectionStarts[s + 1] : kFadeEnd; }

void composeSection(int s, Composer& c) {
    const Section& sec = kSections[s];
    float start = kSectionStarts[s];
    float end = sectionEnd(s);
    Random rng(static_cast<uint32_t>(s) * 977u + 5u);
    auto has = [&](Instrument i) { return (sec.parts & bit(i)) != 0; };

    if (has(kWind)) c.add(kWind, start, end - start, 60.0f, 0.9f);

    int chordIndex = 0;
    // Index into kPentatonic, kept outside the chord loop so the lead carries on from its last
    // degree when the chord changes.
    int leadDegree = 8;
    // The margin stops a rounded t that lands just below end from opening an almost empty extra
    // chord.
    for (float t = start; t < end - 0.01f; t += sec.chordSeconds, ++chordIndex) {
        const Chord& chord = kProgressions[sec.progression][chordIndex % 4];
        // The section end may cut the last chord short: section 1 lasts 15 s, so its fourth chord
        // gets 3 s and 24 steps.
        float dur = std::min(sec.chordSeconds, end - t);
        int steps = static_cast<int>(dur / kSixteenth + 0.5f);

        // The extra 0.1 s holds the old chord into the new one while the pad's slow attack rises.
        if (has(kPad))
            for (int k = 0; k < chord.count; ++k) c.add(kPad, t, dur + 0.1f, static_cast<float>(chord.tones[k]), 0.5f);
        if (has(kChoir)) {
            c.add(kChoir, t, dur + 0.2f, static_cast<float>(chord.tones[1]), 0.55f);
            c.add(kChoir, t, dur + 0.2f, static_cast<float>(chord.tones[chord.count - 1]), 0.45f);
        }
        if (has(kBass)) {
            if (s == 1) {
                for (float b = 0.0f; b < dur - 0.01f; b += 2.0f)
                    c.add(kBass, t + b, std::min(1.9f, dur - b), static_cast<float>(chord.root), 0.8f);
            } else {
                // 0 rests, 1 plays the root, 2 plays it an octave up; a 4 s chord has 32 steps and
                // runs through the pattern twice.
                static const int pattern[16] = {1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 2, 0};
                for (int k = 0; k < steps; ++k) {
                    int p = pattern[k % 16];
                    if (!p) continue;
                    float pitch = static_cast<float>(chord.root + (p == 2 ? 12 : 0));
                    c.add(kBass, t + static_cast<float>(k) * kSixteenth, 0.2f, pitch, k % 8 == 0 ? 0.9f : 0.7f);
                }
            }
        }
        if (has(kArp)) {
            int tones[10];
            int n = 0;
            for (int k = 0; k < chord.count; ++k) tones[n++] = chord.tones[k] + 12;
            // The descent leaves out both end tones so that looping does not repeat them: five
            // tones give 5 + 3 = 8 notes, four give 4 + 2 = 6.
            for (int k = 1; k < chord.count - 1; ++k) tones[n++] = chord.tones[chord.count - 1 - k] + 12;  // back down
            for (int k = 0; k < steps; ++k) {
                double when = t + static_cast<float>(k) * kSixteenth;
                float vel = (k % 4 == 0) ? 0.6f : 0.42f;
                int pitch;
                if (sec.arpStyle == 1) {
                    // Cycles through the top three voices two octaves up; the accent on every
                    // third step shifts against the four-step beat.
                    pitch = chord.tones[(k % 3) + chord.count - 3] + 24;
                    vel = (k % 3 == 0) ? 0.55f : 0.35f;
                } else {
                    pitch = tones[k % n];
                }
                if (sec.arpStyle == 2) {
                    // Odd steps leave before the draw, so only even steps use up a random number.
                    if (k % 2 || rng.unit() < 0.4f) continue;
                    // Fades over 20 s from the section start: an accent of 0.6 is down to 0.3
                    // after 10 s, and notes at or below 0.02 are left out.
                    vel *= std::max(0.0f, 1.0f - static_cast<float>(when - start) / 20.0f);
                    if (vel <= 0.02f) continue;
                }
                c.add(kArp, when, 0.11f, static_cast<float>(pitch), vel);
            }
        }
        if (has(kLead)) {
            // A wandering pentatonic line: mostly steps, held notes on strong beats.
            float when = 0.0f;
            // Time restarts at each chord, and a note begun near the end may sound past dur into
            // the next one.
            while (when < dur - 0.2f) {
                int move = rng.below(5) - 2;
                // Keeps the line within degrees 6 to 13, that is notes 65 to 81.
                leadDegree = std::clamp(leadDegree + move, 6, kPentatonicCount - 2);
                static const float lengths[4] = {0.5f, 0.75f, 1.0f, 0.25f};
                float len = lengths[rng.below(4)];
                // A rest still moves the degree and takes up its length, but skips the velocity
                // draw.
                if (rng.unit() < 0.8f)
                    c.add(kLead, t + when, len * 0.9f, static_cast<float>(kPentatonic[leadDegree]),
                          rng.range(0.5f, 0.7f));
                when += len;
            }
        }
    }

    for (float b = start; b < end - 0.01f; b += kBeat) {
        // Counted from the section start, so each section opens on beat 0 even when it begins at
        // 91.5 s.
        int beat = static_cast<int>((b - start) / kBeat + 0.5f);
        if (has(kKick) && beat % 2 == 0) c.add(kKick, b, 0.2f, 33.0f, 0.9f);
        // A quieter extra kick, 2.75 s into each group of eight beats.
        if (has(kKick) && (s == 5 || s == 6) && beat % 8 == 5) c.add(kKick, b + 0.25f, 0.2f, 33.0f, 0.55f);
        if (has(kSnare) && beat % 4 == 2) c.add(kSnare, b, 0.1f, 60.0f, 0.7f);
        if (has(kHat)) {
            if (s == 5) {
                for (int k = 0; k < 4; ++k)
                    c.add(kHat, b + static_cast<float>(k) * kSixteenth, 0.03f, 60.0f, k == 2 ? 0.55f : 0.25f);
            } else {
                c.add(kHat, b + 0.25f, s == 6 ? 0.18f : 0.03f, 60.0f, 0.5f);
            }
        }
        if (has(kBell) && rng.unit() < 0.3f) {
            float offset = rng.unit() < 0.3f ? 0.25f : 0.0f;
            int degree = 5 + rng.below(kPentatonicCount - 5);
            c.add(kBell, b + offset, 0.3f, static_cast<float>(kPentatonic[degree]), rng.range(0.3f, 0.6f));
        }
    }
}

}  // namespace

unsigned sectionParts(int index) { return kSections[index].parts; }

void composeScore(std::vector<ScoredNote>& notes) {
    notes.clear();
    Composer c{notes};
    for (int s = 0; s < kSectionCount; ++s) composeSection(s, c);
    // Stability keeps notes with equal keys, such as the tones of one pad chord, in the order they
    // were composed.
    std::stable_sort(notes.begin(), notes.end(), [](const ScoredNote& a, const ScoredNote& b) {
        if (a.instrument != b.instrument) return a.instrument < b.instrument;
        return a.note.start < b.note.start;
    });
}

}  // namespace bake

}  // namespace velorin
