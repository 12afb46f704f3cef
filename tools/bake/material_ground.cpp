#include "material_ground.h"
#include "bake_hash.h"
#include "bake_noise.h"
#include "material_generators.h"
#include "material_math.h"

namespace velorin {

namespace bake {

namespace {

// Scattered rounded lumps (clods, pebbles): the highest dome over the 3 x 3 nearest cells, so
// lumps overlap smoothly instead of being cut at cell borders. Each lump is an ellipse of random
// size, stretch and angle. Returns the dome height 0..1 and the lump's id.
float lumps(float u, float v, int cells, float share, float minRadius, float maxRadius, uint32_t seed, uint32_t& id) {
    float x = u * static_cast<float>(cells);
    float y = v * static_cast<float>(cells);
    int cx = static_cast<int>(std::floor(x));
    int cy = static_cast<int>(std::floor(y));
    float best = 0.0f;
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
            int gx = cx + ox, gy = cy + oy;
            uint32_t h =
                hash3(static_cast<uint32_t>(wrapCell(gx, cells)), static_cast<uint32_t>(wrapCell(gy, cells)), seed);
            if (unitFloat(hashU32(h + 1u)) >= share) continue;
            float dx = x - (static_cast<float>(gx) + 0.5f + 0.8f * (unitFloat(h) - 0.5f));
            float dy = y - (static_cast<float>(gy) + 0.5f + 0.8f * (unitFloat(hashU32(h)) - 0.5f));
            float angle = 6.2831853f * unitFloat(hashU32(h + 2u));
            float stretch = 0.65f + 0.7f * unitFloat(hashU32(h + 3u));
            float ca = std::cos(angle), sa = std::sin(angle);
            float ex = (ca * dx + sa * dy) * stretch, ey = (ca * dy - sa * dx) / stretch;
            float r = minRadius + (maxRadius - minRadius) * unitFloat(hashU32(h + 4u));
            float d2 = (ex * ex + ey * ey) / (r * r);
            if (d2 >= 1.0f) continue;
            float dome = std::sqrt(1.0f - d2);
            if (dome > best) {
                best = dome;
                id = h;
            }
        }
    return best;
}

}  // namespace

GroundSample groundAt(float u, float v, uint32_t seed, float pebbleShare) {
    GroundSample s;
    float moisture = 0.5f + 0.5f * tileFbm(u, v, 3, 4, 0.5f, seed + 1u);
    float soil = 0.30f + 0.10f * tileFbm(u, v, 6, 6, 0.55f, seed + 2u) + 0.03f * tileNoise(u, v, 256, seed + 3u);

    // Crumbs: a fine layer of tiny lumps all over the soil.
    uint32_t crumbId = 0;
    float crumb = lumps(u, v, 260, 0.7f, 0.25f, 0.5f, seed + 4u, crumbId);
    soil += 0.03f * crumb;

    // Clods: broken lumps of soil with an irregular, warped outline.
    float wu = u + 0.006f * tileFbm(u, v, 20, 3, 0.5f, seed + 10u);
    float wv = v + 0.006f * tileFbm(u, v, 20, 3, 0.5f, seed + 11u);
    uint32_t clodId = 0;
    float clod = lumps(wu, wv, 40, 0.45f, 0.3f, 0.6f, seed + 5u, clodId);
    clod *= 0.8f + 0.2f * tileNoise(u, v, 220, seed + 12u);
    float clodHeight = soil + 0.14f * clod * (0.6f + 0.4f * unitFloat(hashU32(clodId + 2u)));

    // Pebbles: harder and partly buried, so only their tops show.
    uint32_t pebbleId = 0;
    float pebble = lumps(u, v, 64, pebbleShare, 0.15f, 0.38f, seed + 6u, pebbleId);
    float pebbleHeight = soil - 0.06f + 0.3f * pebble * (0.7f + 0.3f * unitFloat(hashU32(pebbleId + 5u)));

    float height = clodHeight;
    float cover = 0.0f;
    if (pebble > 0.0f && pebbleHeight > height) {
        cover = smoothstep(height, height + 0.03f, pebbleHeight);
        height = pebbleHeight;
    }
    s.height = height;

    float dryness = smoothstep(0.25f, 0.55f, height) * (1.0f - 0.6f * moisture);
    Rgb wet = {0.050f, 0.035f, 0.024f};
    Rgb dry = {0.14f, 0.105f, 0.075f};
    Rgb soilColour = mixRgb(wet, dry, clamp01(dryness + 0.2f * clod + 0.2f * crumb));
    soilColour = scaleRgb(soilColour, 0.85f + 0.3f * unitFloat(hash2(static_cast<uint32_t>(u * 4096.0f),
                                                                     static_cast<uint32_t>(v * 4096.0f) + seed)));
    float tone = unitFloat(hashU32(pebbleId + 6u));
    Rgb pebbleColour = mixRgb({0.09f, 0.085f, 0.075f}, {0.24f, 0.22f, 0.19f}, tone);
    if (unitFloat(hashU32(pebbleId + 8u)) < 0.25f) pebbleColour = mixRgb(pebbleColour, {0.20f, 0.12f, 0.07f}, 0.6f);
    // Dust settles on the pebbles' edges.
    pebbleColour = mixRgb(soilColour, pebbleColour, smoothstep(0.1f, 0.6f, pebble));
    s.colour = mixRgb(soilColour, pebbleColour, cover);
    s.rough = lerp(0.96f - 0.12f * moisture, 0.65f + 0.15f * tone, cover);
    return s;
}

void dirtPixel(float u, float v, float texel, float out[5]) {
    (void)texel;
    GroundSample g = groundAt(u, v, 300u, 0.35f);
    storeTexel(out, g.height, g.colour, g.rough);
}

}  // namespace bake

}  // namespace velorin
