#include <algorithm>

#include "bake_hash.h"
#include "bake_noise.h"
#include "material_generators.h"
#include "material_math.h"

namespace velorin {

namespace bake {
namespace {

constexpr int kPlanks = 5;

}  // namespace

// Weathered boards running down the picture: growth rings bent around knots, raised latewood,
// drying checks along the grain, gaps between boards and one butt joint per board.
void woodPixel(float u, float v, float texel, float out[5]) {
    // Boards are shifted by half a board so no gap lies on the wrap-around seam.
    float pu = fractf(u + 0.5f / kPlanks) * kPlanks;
    int plank = static_cast<int>(pu);
    float across = pu - static_cast<float>(plank);  // 0..1 across the board
    uint32_t pid = hash2(static_cast<uint32_t>(plank), 700u);

    // Where this board's log axis lay, relative to the board (outside it: flat-sawn arcs).
    float axis = -0.6f + 2.2f * unitFloat(pid);
    float depth = 0.3f + 0.8f * unitFloat(hashU32(pid));
    float warp = 0.05f * tileFbm2(u, v, 8, 2, 3, 0.5f, 701u + static_cast<uint32_t>(plank)) +
                 0.012f * tileFbm2(u, v, 24, 6, 3, 0.5f, 702u + static_cast<uint32_t>(plank));
    float xa = (across - axis + warp) * 0.2f;  // board width in log units
    float radius = std::sqrt(xa * xa + depth * depth * 0.04f);

    // Knots: up to two per board, at hashed heights.
    float knotLight = 0.0f, knotCore = 0.0f;
    for (int k = 0; k < 2; ++k) {
        uint32_t kh = hash2(pid, static_cast<uint32_t>(k) + 710u);
        if (unitFloat(kh) < 0.35f) continue;
        float kv = unitFloat(hashU32(kh));
        float ku = (static_cast<float>(plank) - 0.5f + 0.2f + 0.6f * unitFloat(hashU32(kh + 1u))) / kPlanks;
        float size = (0.010f + 0.012f * unitFloat(hashU32(kh + 2u)));
        float du = wrapDelta(u, ku), dv = wrapDelta(v, kv) * 0.55f;
        float d = std::sqrt(du * du + dv * dv) / size;
        radius += 0.012f * std::exp(-d * d * 0.25f) * (1.0f + 0.5f * d);
        knotCore = std::max(knotCore, smoothstep(1.0f, 0.6f, d));
        knotLight = std::max(knotLight, smoothstep(3.5f, 1.0f, d));
    }

    float rings = radius * (50.0f + 25.0f * unitFloat(hashU32(pid + 8u)));
    float ringPos = fractf(rings);
    // Growth varies from year to year: each ring gets its own latewood width.
    float lateStart =
        0.45f + 0.35f * unitFloat(hash2(pid, static_cast<uint32_t>(static_cast<int>(std::floor(rings)) + 1000)));
    float latewood = smoothstep(lateStart, lateStart + 0.15f, ringPos) * smoothstep(1.0f, 0.92f, ringPos);
    float fibre = tileNoise2(u, v, 320, 12, 720u);
    float fibreFine = tileNoise2(u, v, 900, 40, 721u);
    float checkRidge = 1.0f - std::fabs(tileNoise2(u, v, 160, 3, 722u));
    float check =
        smoothstep(0.985f, 0.998f, checkRidge) * smoothstep(0.2f, 0.5f, 0.5f + 0.5f * tileNoise2(u, v, 40, 4, 723u));

    // Gap between boards and the butt joint.
    float edge = std::min(across, 1.0f - across) / kPlanks;
    float aa = texel;
    float gap = smoothstep(3.0f * aa, 1.0f * aa, edge);
    float bevel = smoothstep(10.0f * aa, 2.0f * aa, edge);
    // The butt joint stays clear of the tile's top and bottom rows, like the gaps of the sides.
    float joint = std::fabs(wrapDelta(v, 0.1f + 0.8f * unitFloat(hashU32(pid + 5u))));
    float butt = smoothstep(2.0f * aa, 0.5f * aa, joint);
    float buttBevel = smoothstep(8.0f * aa, 1.0f * aa, joint);

    float height =
        0.6f + 0.08f * latewood + 0.03f * fibre + 0.015f * fibreFine + 0.06f * (unitFloat(hashU32(pid + 6u)) - 0.5f);
    height += 0.06f * knotCore;
    height -= 0.25f * check;
    height -= 0.15f * std::max(bevel, buttBevel);
    height = lerp(height, 0.05f, std::max(gap, butt));

    float weather = 0.5f + 0.5f * tileFbm(u, v, 4, 4, 0.5f, 730u);
    float boardTone = unitFloat(hashU32(pid + 7u));
    Rgb early = mixRgb({0.28f, 0.19f, 0.11f}, {0.30f, 0.26f, 0.21f}, weather * 0.7f);
    Rgb late = mixRgb({0.12f, 0.075f, 0.04f}, {0.16f, 0.13f, 0.10f}, weather * 0.7f);
    Rgb colour = mixRgb(early, late, latewood * 0.8f);
    colour = scaleRgb(colour, 0.8f + 0.35f * boardTone + 0.08f * fibre);
    colour = mixRgb(colour, {0.09f, 0.055f, 0.03f}, knotLight * 0.45f);
    colour = mixRgb(colour, {0.05f, 0.03f, 0.018f}, knotCore * 0.8f);
    colour = scaleRgb(colour, 1.0f - 0.7f * check - 0.85f * std::max(gap, butt));

    float rough = 0.78f + 0.12f * weather - 0.1f * latewood + 0.06f * fibre + 0.1f * check;

    storeTexel(out, height, colour, rough);
}

}  // namespace bake

}  // namespace velorin
