/*
 * Renders single notes by evaluating a patch's opcode list as a tree of signal nodes, one block of
 * samples at a time. buildNodes replays the postfix list on a stack and records which earlier
 * nodes feed each new one; renderNote then seeds the nodes and walks the array once per block,
 * each node filling its own buffer from those already filled. Envelopes, pitch drops and filter
 * cutoffs are computed per block, while phases, filter states and noise states carry over to the
 * next. Nodes live for one call, so notes share no state.
 */
#include <cmath>

#include "bake_hash.h"
#include "synth.h"

namespace velorin {

namespace bake {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kInvRate = 1.0f / static_cast<float>(kSynthRate);

// How many nodes an opcode pops. Whatever is not listed counts as one-input, so a new source or
// two-input opcode has to be added here or buildNodes wires it wrongly.
int arity(Op op) {
    switch (op) {
    case Op::Saw:
    case Op::Square:
    case Op::Triangle:
    case Op::Sine:
    case Op::Noise:
    case Op::Envelope:
        return 0;
    case Op::Multiply:
    case Op::Add:
        return 2;
    default:
        return 1;
    }
}

struct Node {
    Op op = Op::Gain;
    int in0 = -1;
    int in1 = -1;
    // Points into the patch's opcode list, which has to outlive the node.
    const float* p = nullptr;
    double phase = 0.0;
    // A plain filter uses s[0] and s[1]; Formant uses one pair for each of its three bands.
    float s[6] = {0, 0, 0, 0, 0, 0};  // filter integrator states
    uint32_t rng = 1;
    float buf[kSynthBlock];
};

// Builds the node array; false if the list does not form a single tree.
bool buildNodes(const Patch& patch, std::vector<Node>* nodes) {
    // Holds the indices of nodes not yet consumed. For Saw, Saw, Add, LowPass, Envelope, Multiply
    // the depth runs 1, 2, 1, 1, 2, 1; a final depth of 1 means one tree with the last node as its
    // root.
    int stack[32];
    int depth = 0;
    for (int i = 0; i < patch.count; ++i) {
        const OpCode& c = patch.codes[i];
        int a = arity(c.op);
        // Rejects an operator with too few inputs and a full stack before either can index outside
        // the array.
        if (depth < a || depth >= 32) return false;
        Node n;
        n.op = c.op;
        n.p = c.p;
        if (a == 2) {
            n.in1 = stack[--depth];
            n.in0 = stack[--depth];
        } else if (a == 1) {
            n.in0 = stack[--depth];
        }
        // A null nodes asks for the check alone. Otherwise the vector must start empty, because
        // the stack uses opcode indices as node indices.
        if (nodes) nodes->push_back(n);
        stack[depth++] = i;
    }
    return depth == 1;
}

// Polynomial correction that removes the step discontinuity's aliasing (band-limited step).
inline float blep(float t, float dt) {
    // Just after the wrap, with x = t / dt, this is -(1 - x)^2, rising from -1 to 0 within one
    // sample. The next branch mirrors it, 0 to 1, in the last sample before the wrap. Subtracted
    // from a saw, they pull both sides of the jump to 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Sine of 2*pi*t for t in [0, 1): parabola with one refinement step (error below 0.1 %).
inline float fastSine(float t) {
    // For t = 0.25, y is -0.5, q is 1 and the result is 1; t = 0.125 gives about 0.7078 against a
    // true 0.7071.
    float y = t * 2.0f - 1.0f;                    // -1..1
    float q = -4.0f * y * (1.0f - std::fabs(y));  // approx sin(pi*(y+1)) = -sin(pi*y)
    return 0.775f * q + 0.225f * q * std::fabs(q);
}

// Soft saturation that stays within [-1, 1].
inline float softClip(float x) {
    // The curve itself reaches 1 at x = 3 (3 * 36 / 108), so the cut-off joins without a step.
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

float envelopeAt(const float* p, float t, float gate) {
    // Times are floored at 0.1 ms so that a zero never divides. The factor 5 leaves exp(-5), about
    // 0.7 %, after the stated decay or release time.
    float attack = p[0] > 1e-4f ? p[0] : 1e-4f;
    auto held = [&](float tt) {
        if (tt < attack) return tt / attack;
        return p[2] + (1.0f - p[2]) * std::exp(-5.0f * (tt - attack) / (p[1] > 1e-4f ? p[1] : 1e-4f));
    };
    if (t < gate) return held(t);
    float release = p[3] > 1e-4f ? p[3] : 1e-4f;
    // Release starts from the level reached when the gate closes, not from sustain: a note cut
    // halfway through its attack fades from 0.5 without a jump.
    return held(gate) * std::exp(-5.0f * (t - gate) / release);
}

// Vowel formants (F1, F2, F3 in Hz) for a, e, i, o, u.
const float kVowels[5][3] = {
    {730.0f, 1090.0f, 2440.0f}, {530.0f, 1840.0f, 2480.0f}, {270.0f, 2290.0f, 3010.0f},
    {570.0f, 840.0f, 2410.0f},  {300.0f, 870.0f, 2240.0f},
};

struct SvfCoef {
    float a1, a2, a3, k;
};

inline SvfCoef svfCoef(float cutoff, float q) {
    float limit = 0.45f * static_cast<float>(kSynthRate);
    // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
    // 19845 Hz however far modulation pushes it.
    if (cutoff > limit) cutoff = limit;
    if (cutoff < 10.0f) cutoff = 10.0f;
    float g = std::tan(3.14159265f * cutoff * kInvRate);
    float k = 1.0f / (q > 0.05f ? q : 0.05f);
    SvfCoef c;
    c.a1 = 1.0f / (1.0f + g * (g + k));
    c.a2 = g * c.a1;
    c.a3 = g * c.a2;
    c.k = k;
    return c;
}

// One step of the trapezoidal state-variable filter; returns low, band and high outputs.
inline void svfStep(const SvfCoef& c, float* s, float v0, float& low, float& band, float& high) {
    // s carries the two integrators from sample to sample, so calls must follow sample order. With
    // k = 1/Q, the band output has a gain of about Q at the cutoff.
    float v3 = v0 - s[1];
    float v1 = c.a1 * s[0] + c.a2 * v3;
    float v2 = s[1] + c.a2 * s[0] + c.a3 * v3;
    s[0] = 2.0f * v1 - s[0];
    s[1] = 2.0f * v2 - s[1];
    low = v2;
    band = v1;
    high = v0 - c.k * v1 - v2;
}

}  // namespace

bool patchIsValid(const Patch& patch) { return patch.count > 0 && buildNodes(patch, nullptr); }

float patchTail(const Patch& patch) {
    float tail = 0.0f;
    for (int i = 0; i < patch.count; ++i)
        if (patch.codes[i].op == Op::Envelope && patch.codes[i].p[3] > tail) tail = patch.codes[i].p[3];
    // The longest release counts, not the last; a patch without envelopes gets just these 20 ms.
    return tail + 0.02f;
}

size_t noteSampleCount(const Patch& patch, const NoteEvent& note) {
    int total = static_cast<int>((note.length + patchTail(patch)) * kSynthRate);
    return total > 0 ? static_cast<size_t>(total) : 0;
}

void renderNote(const Patch& patch, const NoteEvent& note, uint32_t seed, std::vector<float>& out) {
    out.resize(noteSampleCount(patch, note));
    renderNote(patch, note, seed, out.data());
}

void renderNote(const Patch& patch, const NoteEvent& note, uint32_t seed, float* out) {
    std::vector<Node> nodes;
    nodes.reserve(static_cast<size_t>(patch.count));
    int total = static_cast<int>(noteSampleCount(patch, note));
    // Tested first so that an empty note never touches out, which may be null for an empty vector.
    if (total <= 0) return;
    if (!buildNodes(patch, &nodes)) {
        // A malformed patch gives silence, keeping the promise that every sample is written.
        for (int i = 0; i < total; ++i) out[i] = 0.0f;
        return;
    }

    // Note 69 is 440 Hz; the kick's note 33 lies three octaves lower, at 55 Hz.
    float freq = 440.0f * std::pow(2.0f, (note.pitch - 69.0f) / 12.0f);
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Hashing in the node index gives a patch's two saws separate start phases.
        uint32_t h = hash3(seed, static_cast<uint32_t>(i), 0x51u);
        nodes[i].phase = unitFloat(h);
        // Xorshift never leaves zero, so the lowest bit is forced on.
        nodes[i].rng = h | 1u;
    }
    const int rootIndex = static_cast<int>(nodes.size()) - 1;

    for (int start = 0; start < total; start += kSynthBlock) {
        int n = total - start < kSynthBlock ? total - start : kSynthBlock;
        float t0 = static_cast<float>(start) * kInvRate;
        float t1 = static_cast<float>(start + n) * kInvRate;
        // Filter and vowel swings follow time in the piece, so overlapping notes drift together;
        // envelopes and pitch drops use time within the note.
        double absTime = note.start + t0;
        for (Node& node : nodes) {
            const float* p = node.p;
            float* b = node.buf;
            switch (node.op) {
            case Op::Saw:
            case Op::Square:
            case Op::Triangle:
            case Op::Sine: {
                // Starts p[3] octaves away and settles on the note: the kick's 2.2 octaves above
                // 55 Hz begin near 253 Hz and are down to about 96 Hz after 35 ms.
                float drop = p[3] != 0.0f ? std::exp2(p[3] * std::exp(-t0 / (p[4] > 1e-4f ? p[4] : 1e-4f))) : 1.0f;
                float dt = freq * p[0] * std::exp2(p[1] / 1200.0f) * drop * kInvRate;
                // Below half a cycle per sample, one subtraction is enough to wrap the phase and
                // the two blep windows cannot overlap.
                if (dt > 0.49f) dt = 0.49f;
                float ph = static_cast<float>(node.phase);
                float level = p[2];
                // One loop per waveform keeps the per-sample work branch-free.
                if (node.op == Op::Saw) {
                    for (int i = 0; i < n; ++i) {
                        b[i] = (2.0f * ph - 1.0f - blep(ph, dt)) * level;
                        ph += dt;
                        if (ph >= 1.0f) ph -= 1.0f;
                    }
                } else if (node.op == Op::Square) {
                    for (int i = 0; i < n; ++i) {
                        float ph2 = ph + 0.5f;
                        if (ph2 >= 1.0f) ph2 -= 1.0f;
                        // The wave rises at phase 0 and falls at 0.5, so the second correction
                        // uses the shifted phase and the opposite sign.
                        b[i] = ((ph < 0.5f ? 1.0f : -1.0f) + blep(ph, dt) - blep(ph2, dt)) * level;
                        ph += dt;
                        if (ph >= 1.0f) ph -= 1.0f;
                    }
                } else if (node.op == Op::Triangle) {
                    for (int i = 0; i < n; ++i) {
                        // A triangle has corners but no jump, so it goes without blep.
                        b[i] = (4.0f * std::fabs(ph - 0.5f) - 1.0f) * level;
                        ph += dt;
                        if (ph >= 1.0f) ph -= 1.0f;
                    }
                } else {
                    for (int i = 0; i < n; ++i) {
                        b[i] = fastSine(ph) * level;
                        ph += dt;
                        if (ph >= 1.0f) ph -= 1.0f;
                    }
                }
                node.phase = ph;
                break;
            }
            case Op::Noise: {
                uint32_t r = node.rng;
                for (int i = 0; i < n; ++i) {
                    r ^= r << 13;
                    r ^= r >> 17;
                    r ^= r << 5;
                    // The top 24 bits fit a float exactly and map to -1 up to just below 1.
                    b[i] = (static_cast<float>(r >> 8) * (2.0f / 16777216.0f) - 1.0f) * p[0];
                }
                node.rng = r;
                break;
            }
            case Op::Envelope: {
                // The ramp aims at the value where the next block begins, so blocks join without a
                // step. An attack shorter than a block, like the kick's 1 ms, is spread over the
                // first 64 samples.
                float e0 = envelopeAt(p, t0, note.length);
                float e1 = envelopeAt(p, t1, note.length);
                float step = (e1 - e0) / static_cast<float>(n);
                for (int i = 0; i < n; ++i) b[i] = e0 + step * static_cast<float>(i);
                break;
            }
            case Op::LowPass:
            case Op::BandPass:
            case Op::HighPass: {
                // A negative cutoff tracks the pitch: the arp's -1.5 at 440 Hz gives 660 Hz, which
                // its 3.2 envelope octaves open to about 6.1 kHz at the onset.
                float base = p[0] < 0.0f ? -p[0] * freq : p[0];
                float oct = 0.0f;
                if (p[2] != 0.0f) oct += p[2] * std::exp(-t0 / (p[3] > 1e-4f ? p[3] : 1e-4f));
                if (p[5] != 0.0f) oct += p[5] * std::sin(kTwoPi * p[4] * static_cast<float>(absTime));
                SvfCoef c = svfCoef(base * std::exp2(oct), p[1]);
                const float* in = nodes[static_cast<size_t>(node.in0)].buf;
                float low, band, high;
                if (node.op == Op::LowPass) {
                    for (int i = 0; i < n; ++i) {
                        svfStep(c, node.s, in[i], low, band, high);
                        b[i] = low;
                    }
                } else if (node.op == Op::BandPass) {
                    for (int i = 0; i < n; ++i) {
                        svfStep(c, node.s, in[i], low, band, high);
                        b[i] = band;
                    }
                } else {
                    for (int i = 0; i < n; ++i) {
                        svfStep(c, node.s, in[i], low, band, high);
                        b[i] = high;
                    }
                }
                break;
            }
            case Op::Formant: {
                float vowel = p[0] + p[1] * std::sin(kTwoPi * p[2] * static_cast<float>(absTime));
                if (vowel < 0.0f) vowel = 0.0f;
                // Keeps vi at 3 or less so that row vi + 1 exists. A vowel of 2.7 blends rows 2
                // and 3, giving F1 = 270 + 0.7 * 300 = 480 Hz.
                if (vowel > 3.999f) vowel = 3.999f;
                int vi = static_cast<int>(vowel);
                float vf = vowel - static_cast<float>(vi);
                SvfCoef c[3];
                for (int f = 0; f < 3; ++f)
                    c[f] = svfCoef(kVowels[vi][f] + (kVowels[vi + 1][f] - kVowels[vi][f]) * vf, p[3]);
                const float gains[3] = {1.0f, 0.63f, 0.4f};
                const float* in = nodes[static_cast<size_t>(node.in0)].buf;
                float low, band, high;
                for (int i = 0; i < n; ++i) {
                    float sum = 0.0f;
                    for (int f = 0; f < 3; ++f) {
                        // The three bands run in parallel on the same input, each with its own
                        // state pair.
                        svfStep(c[f], node.s + 2 * f, in[i], low, band, high);
                        sum += band * gains[f];
                    }
                    b[i] = sum;
                }
                break;
            }
            case Op::Multiply:
            case Op::Add: {
                const float* a = nodes[static_cast<size_t>(node.in0)].buf;
                const float* c = nodes[static_cast<size_t>(node.in1)].buf;
                if (node.op == Op::Multiply)
                    for (int i = 0; i < n; ++i) b[i] = a[i] * c[i];
                else
                    for (int i = 0; i < n; ++i) b[i] = a[i] + c[i];
                break;
            }
            case Op::Gain: {
                const float* a = nodes[static_cast<size_t>(node.in0)].buf;
                for (int i = 0; i < n; ++i) b[i] = a[i] * p[0];
                break;
            }
            case Op::Drive: {
                const float* a = nodes[static_cast<size_t>(node.in0)].buf;
                // Scales the curve so that an input of 1 comes out as 1: for a drive of 1.6,
                // softClip gives 0.945 and inv is about 1.058. The amount must not be zero.
                float inv = 1.0f / softClip(p[0]);
                for (int i = 0; i < n; ++i) b[i] = softClip(a[i] * p[0]) * inv;
                break;
            }
            }
        }
        const float* root = nodes[static_cast<size_t>(rootIndex)].buf;
        // Velocity scales the finished signal, so it changes loudness but not how hard Drive
        // saturates.
        for (int i = 0; i < n; ++i) out[start + i] = root[i] * note.velocity;
    }
}

}  // namespace bake

}  // namespace velorin
