/*
 * Computes gradient and cellular noise on lattices that wrap at a period. gradientNoise picks
 * corner gradients through the permutation table and fractalNoise sums it over octaves; cellNoise
 * places one random point in each cell and keeps the four shortest distances, which cellValue
 * turns into a single level.
 */
#include "math/noise.h"

#include "math/hash.h"
#include "math/rng.h"
#include "math/scalar.h"

#include <cmath>

namespace velorin {

float gGradientNoiseScale = std::sqrt(2.0f);

// Initialisation order across source files is not fixed, so an initialiser elsewhere can call this
// before it uses gradientNoise.
void initGradientNoiseScale() { gGradientNoiseScale = std::sqrt(2.0f); }

namespace {
// Entries 4 and 6 are both (1, 1); (-1, -1) never occurs.
const Vec2 kGradients[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, 1}, {1, -1}};

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without creases.
inline float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

inline float corner(int32_t a, int32_t b, float dx, float dy) {
    const Vec2 g = kGradients[hash2(a, b) & 7];
    return g.x * dx + g.y * dy;
}
}  // namespace

float gradientNoise(Vec2 p, float period) {
    const int32_t ix = floorToInt(p.x), iy = floorToInt(p.y);
    const float fx = p.x - static_cast<float>(ix), fy = p.y - static_cast<float>(iy);
    // The wrap uses the coordinate itself, not its floor.
    const float x0 = std::floor(scalar::fmodf(p.x, period));
    const float y0 = std::floor(scalar::fmodf(p.y, period));
    // Wrapping the far corner closes the tile: with period 4 and p.x = 3.25, x0 is 3 and x1 is 0.
    const float x1 = std::floor(scalar::fmodf(x0 + 1.0f, period));
    const float y1 = std::floor(scalar::fmodf(y0 + 1.0f, period));
    const int32_t X0 = static_cast<int32_t>(x0), Y0 = static_cast<int32_t>(y0);
    const int32_t X1 = static_cast<int32_t>(x1), Y1 = static_cast<int32_t>(y1);
    const float d00 = corner(X0, Y0, fx, fy);
    const float d01 = corner(X0, Y1, fx, fy - 1.0f);
    const float d10 = corner(X1, Y0, fx - 1.0f, fy);
    const float d11 = corner(X1, Y1, fx - 1.0f, fy - 1.0f);
    const float u = fade(fx), v = fade(fy);
    return gGradientNoiseScale * lerp(lerp(d00, d01, v), lerp(d10, d11, v), u);
}

float fractalNoise(Vec2 p, int32_t octaves, float frequency, float lacunarity, float gain) {
    // The small starting norm makes zero octaves return 0 instead of dividing by zero.
    float sum = 0.0f, norm = 0.00001f, f = frequency;
    for (int32_t i = 0; i < octaves; ++i) {
        // Using f as both scale and period makes whole-number frequencies repeat once per unit of
        // p.
        const float n = gradientNoise(p * f, f);
        sum = sum * gain + n;
        norm = norm * gain + 1.0f;
        f *= lacunarity;
    }
    return sum / norm;
}

CellSample cellNoise(Vec2 p, float period, float metric) {
    const Vec2 cell = {truncate(p.x), truncate(p.y)};
    CellSample s;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const Vec2 c = cell + Vec2{static_cast<float>(i), static_cast<float>(j)};
            Vec2 w = {scalar::fmodf(c.x, period), scalar::fmodf(c.y, period)};
            // fmodf keeps the sign of its input, so cell -1 with period 100 becomes 99.
            if (w.x < 0.0f) w.x += period;
            if (w.y < 0.0f) w.y += period;
            const uint32_t h = hashCell(w);
            Rng rng;
            rng.seed(static_cast<int32_t>(h));
            Vec2 r;
            r.x = rng.nextFloat();
            r.y = rng.nextFloat();
            // Uses the unwrapped cell c, so distances stay right across the seam; only the hash
            // sees w.
            const Vec2 o = (c + r) - p;
            const float ax = std::fabs(o.x), ay = std::fabs(o.y);
            // At metric 2.5, offsets 0.3 and 0.4 give 0.55, halfway between 0.4 and 0.7.
            const float d = lerp(maxf(ax, ay), ax + ay, metric - 2.0f);
            // Keeps f1 to f4 ascending; on a tie the cell visited first stays nearest.
            if (d < s.f1) {
                s.f4 = s.f3;
                s.f3 = s.f2;
                s.f2 = s.f1;
                s.f1 = d;
                s.nearestCellHash = h;
            } else if (d < s.f2) {
                s.f4 = s.f3;
                s.f3 = s.f2;
                s.f2 = d;
            } else if (d < s.f3) {
                s.f4 = s.f3;
                s.f3 = d;
            } else if (d < s.f4) {
                s.f4 = d;
            }
        }
    }
    return s;
}

float cellValue(Vec2 p) {
    const CellSample s = cellNoise(p * 100.0f, 100.0f, 2.5f);
    // f2 - f1 falls to zero where two points are equally near, so the level fades out at cell
    // borders.
    return (static_cast<float>(s.nearestCellHash) * 2.3283064365386963e-10f) * (s.f2 - s.f1) * 0.999995f;
}

}  // namespace velorin
