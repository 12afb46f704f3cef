/*
 * Computes height, colour and roughness for two grass surfaces, one texel per call. Both pixel
 * functions start from a ground layer, then lay tufts from tuftAt over it by height: a layer shows
 * where it rises above what has been built up so far, and bladeColour tints it. No state is kept
 * between calls, so the hashes and seeds alone decide where tufts fall.
 */
#include "bake_hash.h"
#include "bake_noise.h"
#include "material_generators.h"
#include "material_ground.h"
#include "material_math.h"

namespace velorin {

namespace bake {
namespace {

// Two ramps that meet at tone 0.85, so dry blades stay a minority. Tone 0.925, for example, is
// halfway from light to dry.
Rgb bladeColour(float tone, float shade) {
    Rgb lush = {0.040f, 0.095f, 0.016f};
    Rgb light = {0.11f, 0.16f, 0.035f};
    Rgb dry = {0.20f, 0.16f, 0.075f};
    Rgb c = tone < 0.85f ? mixRgb(lush, light, tone / 0.85f) : mixRgb(light, dry, (tone - 0.85f) / 0.15f);
    return scaleRgb(c, shade);
}

}  // namespace

// Searches the 3 x 3 cells around the texel and keeps the highest blade. Jitter holds a centre
// within 0.1 to 0.9 of its cell, so a tuft two cells away is at least 1.1 cells off; a radius
// above 1.1 would be cut at cell borders.
TuftSample tuftAt(float u, float v, int cells, float presence, float radius, uint32_t seed) {
    TuftSample best;
    float x = u * static_cast<float>(cells);
    float y = v * static_cast<float>(cells);
    int cx = static_cast<int>(std::floor(x));
    int cy = static_cast<int>(std::floor(y));
    for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
            int gx = cx + ox, gy = cy + oy;
            // Wrapped indices go into the hash while gx and gy stay unwrapped for distances, so a
            // tuft crossing the tile edge matches on both sides: with 20 cells, column -1 hashes
            // as 19.
            uint32_t id =
                hash3(static_cast<uint32_t>(wrapCell(gx, cells)), static_cast<uint32_t>(wrapCell(gy, cells)), seed);
            if (unitFloat(hashU32(id + 1u)) >= presence) continue;
            float tuftRadius = radius * (0.7f + 0.3f * unitFloat(hashU32(id + 2u)));
            float dx = x - (static_cast<float>(gx) + 0.5f + 0.8f * (unitFloat(id) - 0.5f));
            float dy = y - (static_cast<float>(gy) + 0.5f + 0.8f * (unitFloat(hashU32(id)) - 0.5f));
            float r = std::sqrt(dx * dx + dy * dy) / tuftRadius;
            if (r >= 1.0f) continue;
            int blades = 9 + static_cast<int>(hashU32(id + 3u) % 10u);
            float curl = (unitFloat(hashU32(id + 4u)) - 0.5f) * 1.6f;
            // Turns the angle into a blade sector number; the curl term shifts sectors with
            // distance and so bends the blades.
            float s = (std::atan2(dy, dx) * 0.15915494f + 0.5f) * static_cast<float>(blades) +
                      unitFloat(hashU32(id + 5u)) + curl * r;
            float k = std::floor(s);
            float f = s - k;
            // The blade count is whole, so wrapping the sector gives the same blade on both sides
            // of the jump in atan2.
            uint32_t blade = hash2(id, static_cast<uint32_t>(wrapCell(static_cast<int>(k), blades)));
            float length = 0.45f + 0.55f * unitFloat(blade);
            if (r >= length) continue;
            float t = r / length;
            // Half-width in sectors, from 0.46 at the root to 0.04 at the tip; below 0.5, a blade
            // stays inside its sector.
            float width = 0.42f * (1.0f - t) + 0.04f;
            float line = smoothstep(width, width * 0.3f, std::fabs(f - 0.5f));
            if (line <= 0.0f) continue;
            float h = line * (1.0f - 0.75f * t * t) * (0.55f + 0.45f * unitFloat(hashU32(blade + 1u)));
            if (h > best.height) {
                best.height = h;
                best.tone = unitFloat(hashU32(blade + 2u));
                best.shade = 0.55f + 0.45f * t + 0.15f * (line - 0.5f);
            }
        }
    }
    return best;
}

// Dirt with scattered tufts, thinning out in patches.
void sparseGrassPixel(float u, float v, float texel, float out[5]) {
    (void)texel;
    GroundSample g = groundAt(u, v, 500u, 0.2f);
    float patchMask = smoothstep(-0.25f, 0.35f, tileFbm(u, v, 4, 3, 0.5f, 501u));
    TuftSample big = tuftAt(u, v, 20, 0.75f * patchMask, 0.95f, 502u);
    TuftSample small = tuftAt(u, v, 46, 0.45f * patchMask + 0.1f, 0.8f, 503u);
    // Bare texels stay at 0, otherwise the offset would lift ground that has no blade.
    float hBig = big.height > 0.0f ? 0.35f + 0.6f * big.height : 0.0f;
    float hSmall = small.height > 0.0f ? 0.30f + 0.35f * small.height : 0.0f;
    float height = g.height * 0.8f;
    Rgb colour = g.colour;
    float rough = g.rough;
    if (hSmall > height) {
        // Height switches at once but colour fades in over 0.03: a blade 0.015 above the ground is
        // mixed half and half.
        float k = smoothstep(height, height + 0.03f, hSmall);
        height = hSmall;
        colour = mixRgb(colour, bladeColour(0.3f + 0.7f * small.tone, small.shade), k);
        rough = lerp(rough, 0.6f, k);
    }
    if (hBig > height) {
        float k = smoothstep(height, height + 0.03f, hBig);
        height = hBig;
        colour = mixRgb(colour, bladeColour(big.tone, big.shade), k);
        rough = lerp(rough, 0.55f, k);
    }
    storeTexel(out, height, colour, rough);
}

// Dense lawn: three overlapping layers of tufts over dark thatch.
void grassPixel(float u, float v, float texel, float out[5]) {
    (void)texel;
    float thatch = 0.5f + 0.5f * tileFbm2(u, v, 96, 24, 3, 0.5f, 601u);
    // With thatch in 0..1 this tops out at 0.20, the lowest layer base, so blades of every layer
    // clear it.
    float height = 0.10f + 0.1f * thatch;
    Rgb colour = mixRgb({0.035f, 0.028f, 0.016f}, {0.12f, 0.095f, 0.05f}, thatch);
    float rough = 0.9f;
    const int cells[3] = {28, 42, 62};
    const float radii[3] = {1.05f, 1.0f, 0.95f};
    const float base[3] = {0.40f, 0.30f, 0.20f};
    for (int layer = 0; layer < 3; ++layer) {
        TuftSample t = tuftAt(u, v, cells[layer], 0.97f, radii[layer], 610u + static_cast<uint32_t>(layer));
        if (t.height <= 0.0f) continue;
        float h = base[layer] + 0.55f * t.height;
        if (h > height) {
            float k = smoothstep(height, height + 0.02f, h);
            height = h;
            colour = mixRgb(colour, bladeColour(t.tone * 0.95f, t.shade), k);
            rough = lerp(rough, 0.5f + 0.1f * t.tone, k);
        }
    }
    storeTexel(out, height, colour, rough);
}

}  // namespace bake

}  // namespace velorin
