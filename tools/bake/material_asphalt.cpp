#include "bake_hash.h"
#include "bake_noise.h"
#include "material_generators.h"
#include "material_math.h"

namespace bake {

// Road asphalt: dark binder holding dense light aggregate, with wear that lays the stones bare,
// a few oil stains and a net of fine cracks.
void asphaltPixel(float u, float v, float texel, float out[5]) {
  (void)texel;
  float wear = 0.5f + 0.5f * tileFbm(u, v, 3, 4, 0.55f, 11u);

  // Coarse aggregate: one stone per cell where the hash allows, domed.
  CellSample c = tileCells(u, v, 150, 0.85f, 12u);
  float radius = 0.30f + 0.22f * unitFloat(c.id);
  bool present = unitFloat(hashU32(c.id)) < 0.55f + 0.25f * wear;
  float stone = present ? sat(1.0f - (c.f1 / radius) * (c.f1 / radius)) : 0.0f;
  float stoneTone = unitFloat(hashU32(c.id + 7u));

  // Fine grit between the stones.
  CellSample g = tileCells(u, v, 420, 0.9f, 13u);
  float grit = sat(1.0f - g.f1 / 0.45f) * (unitFloat(g.id) < 0.5f ? 1.0f : 0.0f);

  float binder = 0.36f + 0.04f * tileFbm(u, v, 64, 3, 0.5f, 14u) - 0.10f * wear;
  float stoneTop = 0.30f + 0.30f * std::sqrt(stone) + 0.08f * unitFloat(hashU32(c.id + 3u));
  float height = binder + 0.05f * grit;
  float stoneCover = stone > 0.0f ? smooth(binder, binder + 0.04f, stoneTop) : 0.0f;
  if (stoneTop > height) height = stoneTop;

  // Cracks follow ridges of warped noise, and only where the surface is old.
  float wx = 0.03f * tileFbm(u, v, 8, 3, 0.5f, 15u);
  float wy = 0.03f * tileFbm(u, v, 8, 3, 0.5f, 16u);
  float ridge = tileRidged(u + wx, v + wy, 5, 2, 0.45f, 17u);
  float crackZone = smooth(0.45f, 0.7f, 0.5f + 0.5f * tileFbm(u, v, 2, 3, 0.5f, 18u));
  float crack = smooth(0.955f, 0.99f, ridge) * crackZone;
  height = height * (1.0f - 0.65f * crack);

  float stain = smooth(0.25f, 0.6f, tileFbm(u, v, 4, 5, 0.55f, 19u)) * 0.6f;

  Rgb binderColour = mixRgb({0.030f, 0.029f, 0.028f}, {0.075f, 0.072f, 0.068f}, wear * 0.8f + 0.2f * grit);
  Rgb stoneColour = mixRgb({0.12f, 0.115f, 0.11f}, {0.34f, 0.32f, 0.29f}, stoneTone);
  stoneColour = mixRgb(stoneColour, {0.20f, 0.15f, 0.11f}, unitFloat(hashU32(c.id + 9u)) < 0.2f ? 0.6f : 0.0f);
  Rgb colour = mixRgb(binderColour, stoneColour, stoneCover * (0.55f + 0.45f * wear));
  float speck = 0.85f + 0.3f * unitFloat(hash2(static_cast<uint32_t>(u * 4096.0f), static_cast<uint32_t>(v * 4096.0f)));
  colour = scaleRgb(colour, speck * (1.0f - 0.45f * stain) * (1.0f - 0.7f * crack));

  float rough = mixf(0.92f, 0.62f + 0.12f * stoneTone, stoneCover * wear);
  rough = mixf(rough, 0.55f, stain * 0.5f);
  rough = mixf(rough, 1.0f, crack);

  storeTexel(out, height, colour, rough);
}

}  // namespace bake
