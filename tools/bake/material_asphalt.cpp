#include "bake_hash.h"
#include "bake_noise.h"
#include "material_generators.h"
#include "material_math.h"

namespace velorin {

namespace bake {
namespace {

// One layer of angular aggregate: every Voronoi cell holds a stone that fills it up to a margin
// of binder, so neighbouring stones pack like crushed rock. Returns the stone's top height where
// the sample lies on a stone, 0 elsewhere, with its tone in `tone`.
float aggregate(float u, float v, int cells, float share, uint32_t seed, float& tone) {
    CellSample c = tileCells(u, v, cells, 0.95f, seed);
    if (unitFloat(hashU32(c.id)) >= share) return 0.0f;
    float edge = c.f2 - c.f1;  // grows from 0 on the cell border towards the stone's middle
    float margin = 0.08f + 0.25f * unitFloat(hashU32(c.id + 1u));
    if (edge <= margin) return 0.0f;
    float bevel = smoothstep(margin, margin + 0.25f, edge);
    tone = unitFloat(hashU32(c.id + 2u));
    return (0.55f + 0.25f * unitFloat(hashU32(c.id + 3u))) * (0.6f + 0.4f * bevel);
}

}  // namespace

// Road asphalt: dark binder holding packed angular aggregate of two sizes, wear that lays the
// stones bare, oil stains and a net of fine cracks.
void asphaltPixel(float u, float v, float texel, float out[5]) {
    (void)texel;
    float wear = 0.5f + 0.5f * tileFbm(u, v, 3, 4, 0.55f, 11u);

    float fineTone = 0.0f, coarseTone = 0.0f;
    float fine = aggregate(u, v, 190, 0.8f, 12u, fineTone);
    float coarse = aggregate(u, v, 70, 0.45f, 13u, coarseTone);
    float grain = 0.5f + 0.5f * tileNoise(u, v, 700, 14u);
    float binder = 0.50f + 0.06f * tileFbm(u, v, 48, 3, 0.5f, 15u) + 0.05f * grain - 0.12f * wear;

    float height = binder;
    float tone = 0.0f, cover = 0.0f;
    float fineTop = fine > 0.0f ? fine * 0.8f + 0.02f * grain : 0.0f;
    float coarseTop = coarse > 0.0f ? coarse + 0.05f + 0.02f * grain : 0.0f;
    if (fineTop > height) {
        cover = smoothstep(height, height + 0.05f, fineTop);
        height = fineTop;
        tone = fineTone;
    }
    if (coarseTop > height) {
        cover = smoothstep(height, height + 0.05f, coarseTop);
        height = coarseTop;
        tone = coarseTone;
    }

    // Cracks follow ridges of warped noise, only where the surface is old.
    float wx = 0.03f * tileFbm(u, v, 8, 3, 0.5f, 16u);
    float wy = 0.03f * tileFbm(u, v, 8, 3, 0.5f, 17u);
    float ridge = tileRidged(u + wx, v + wy, 4, 2, 0.45f, 18u);
    float crackZone = smoothstep(0.4f, 0.65f, 0.5f + 0.5f * tileFbm(u, v, 2, 3, 0.5f, 19u));
    float crack = smoothstep(0.95f, 0.985f, ridge) * crackZone;
    height *= 1.0f - 0.6f * crack;

    float stain = smoothstep(0.3f, 0.65f, tileFbm(u, v, 4, 5, 0.55f, 20u)) * 0.7f;

    Rgb binderColour = mixRgb({0.032f, 0.031f, 0.030f}, {0.085f, 0.082f, 0.078f}, 0.6f * wear + 0.3f * grain);
    Rgb stoneColour = mixRgb({0.10f, 0.10f, 0.095f}, {0.36f, 0.34f, 0.31f}, tone * tone);
    if (unitFloat(hashU32(static_cast<uint32_t>(tone * 1e6f))) < 0.25f)
        stoneColour = mixRgb(stoneColour, {0.24f, 0.17f, 0.12f}, 0.5f);
    // Fresh binder still coats the stones; wear polishes it off.
    Rgb colour = mixRgb(binderColour, stoneColour, cover * (0.35f + 0.65f * wear));
    colour = scaleRgb(colour, (0.9f + 0.2f * grain) * (1.0f - 0.5f * stain) * (1.0f - 0.75f * crack));

    float rough = lerp(0.93f, 0.6f + 0.15f * tone, cover * wear);
    rough = lerp(rough, 0.5f, stain * 0.6f);
    rough = lerp(rough, 1.0f, crack);
    storeTexel(out, height, colour, rough);
}

}  // namespace bake

}  // namespace velorin
