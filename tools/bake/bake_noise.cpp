/*
 * Computes the repeating noise behind the material maps. Each lattice point hashes its wrapped
 * coordinates with the seed, so the point one full tile away gives the same value and the edges
 * meet. tileNoise2 is the base layer that the fractal sums stack at doubling frequencies, while
 * tileCells finds the nearest jittered points on its own grid. Nothing changes after start-up, so
 * results depend on the arguments alone.
 */
#include "bake_noise.h"

#include <cmath>

#include "bake_hash.h"

namespace velorin {

namespace bake {
namespace {

// The remainder keeps the sign of i, so -1 with n = 4 gives -1 and needs n added to become 3.
inline int wrapIndex(int i, int n) {
    int r = i % n;
    return r < 0 ? r + n : r;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without visible creases;
// fade(0.5) is 0.5.
inline float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Sixteen evenly spread unit gradients: cheaper than normalising random vectors and isotropic enough.
struct GradientTable {
    float x[16];
    float y[16];
    GradientTable() {
        for (int i = 0; i < 16; ++i) {
            // The step is a sixteenth of a full turn, and the half step keeps the gradients off
            // the axes.
            float a = (static_cast<float>(i) + 0.5f) * 0.39269908f;
            x[i] = std::cos(a);
            y[i] = std::sin(a);
        }
    }
};
const GradientTable kGradients;

inline float corner(int ix, int iy, uint32_t seed, float fx, float fy) {
    // The mask keeps the index within the 16 table entries.
    uint32_t h = hash3(static_cast<uint32_t>(ix), static_cast<uint32_t>(iy), seed) & 15u;
    return kGradients.x[h] * fx + kGradients.y[h] * fy;
}

}  // namespace

float tileNoise(float u, float v, int freq, uint32_t seed) { return tileNoise2(u, v, freq, freq, seed); }

float tileNoise2(float u, float v, int fx, int fy, uint32_t seed) {
    float x = u * static_cast<float>(fx);
    float y = v * static_cast<float>(fy);
    float flx = std::floor(x);
    float fly = std::floor(y);
    int ix = static_cast<int>(flx);
    int iy = static_cast<int>(fly);
    float tx = x - flx;
    float ty = y - fly;
    // With fx = 4 the last cell has ix = 3, and its right corner wraps to 0, the same corner the
    // first cell uses on its left.
    int x0 = wrapIndex(ix, fx), x1 = wrapIndex(ix + 1, fx);
    int y0 = wrapIndex(iy, fy), y1 = wrapIndex(iy + 1, fy);
    float n00 = corner(x0, y0, seed, tx, ty);
    // Offsets are measured from each corner in unwrapped space, so the right-hand corners see tx -
    // 1.
    float n10 = corner(x1, y0, seed, tx - 1.0f, ty);
    float n01 = corner(x0, y1, seed, tx, ty - 1.0f);
    float n11 = corner(x1, y1, seed, tx - 1.0f, ty - 1.0f);
    float sx = fade(tx), sy = fade(ty);
    float a = n00 + (n10 - n00) * sx;
    float b = n01 + (n11 - n01) * sx;
    // Blended unit gradients reach about 0.7071 at most, in the middle of a cell, so this factor
    // stretches the range to about [-1, 1].
    return (a + (b - a) * sy) * 1.4142f;
}

float tileFbm(float u, float v, int freq, int octaves, float gain, uint32_t seed) {
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // Each octave gets its own seed so the layers do not repeat one pattern. Doubling keeps
        // the frequency whole, which the wrapping depends on.
        sum += amp * tileNoise(u, v, freq, seed + static_cast<uint32_t>(o) * 7919u);
        norm += amp;
        amp *= gain;
        freq *= 2;
    }
    // norm is the sum of the weights: 1 + 0.5 + 0.25 = 1.75 for three octaves at gain 0.5. At
    // least one octave is needed, or this divides zero by zero.
    return sum / norm;
}

float tileFbm2(float u, float v, int fx, int fy, int octaves, float gain, uint32_t seed) {
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * tileNoise2(u, v, fx, fy, seed + static_cast<uint32_t>(o) * 7919u);
        norm += amp;
        amp *= gain;
        // Doubling both keeps the stretch ratio the same in each octave.
        fx *= 2;
        fy *= 2;
    }
    return sum / norm;
}

float tileRidged(float u, float v, int freq, int octaves, float gain, uint32_t seed) {
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // The fold peaks at 1 where the noise crosses zero, and the square narrows that peak into
        // a thin ridge.
        float n = 1.0f - std::fabs(tileNoise(u, v, freq, seed + static_cast<uint32_t>(o) * 7919u));
        sum += amp * n * n;
        norm += amp;
        amp *= gain;
        freq *= 2;
    }
    return sum / norm;
}

CellSample tileCells(float u, float v, int cells, float jitter, uint32_t seed) {
    float x = u * static_cast<float>(cells);
    float y = v * static_cast<float>(cells);
    int cx = static_cast<int>(std::floor(x));
    int cy = static_cast<int>(std::floor(y));
    CellSample s;
    float best = 1e9f, second = 1e9f;
    for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
            int gx = cx + ox, gy = cy + oy;
            // The hash uses the wrapped cell but the position below uses the unwrapped one. With 4
            // cells, gx = -1 takes the jitter of cell 3 yet lies left of cell 0, so distances stay
            // continuous across the edge.
            uint32_t h =
                hash3(static_cast<uint32_t>(wrapIndex(gx, cells)), static_cast<uint32_t>(wrapIndex(gy, cells)), seed);
            float px = static_cast<float>(gx) + 0.5f + jitter * (unitFloat(h) - 0.5f);
            // Hashing h again gives a vertical jitter that does not follow the horizontal one.
            float py = static_cast<float>(gy) + 0.5f + jitter * (unitFloat(hashU32(h)) - 0.5f);
            float dx = x - px, dy = y - py;
            float d = dx * dx + dy * dy;
            if (d < best) {
                // The former nearest point becomes the second nearest; dropping this line would
                // leave f2 too large.
                second = best;
                best = d;
                s.dx = dx;
                s.dy = dy;
                s.id = h;
            } else if (d < second) {
                second = d;
            }
        }
    }
    // Squared distances order the points just as well, so the roots are taken once at the end.
    s.f1 = std::sqrt(best);
    s.f2 = std::sqrt(second);
    return s;
}

}  // namespace bake

}  // namespace velorin
