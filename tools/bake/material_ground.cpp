#include "bake_hash.h"
#include "bake_noise.h"
#include "material_generators.h"
#include "material_ground.h"
#include "material_math.h"

namespace bake {

GroundSample groundAt(float u, float v, uint32_t seed, float pebbleShare) {
  GroundSample s;
  float moisture = 0.5f + 0.5f * tileFbm(u, v, 3, 4, 0.5f, seed + 1u);
  float soil = 0.30f + 0.10f * tileFbm(u, v, 6, 6, 0.55f, seed + 2u) + 0.03f * tileNoise(u, v, 256, seed + 3u);

  // Clods: broken lumps of soil, rounded and irregular.
  CellSample c = tileCells(u, v, 36, 0.9f, seed + 4u);
  float lumpNoise = 0.15f * tileNoise(u, v, 96, seed + 5u);
  float clodRadius = 0.35f + 0.25f * unitFloat(c.id) + lumpNoise;
  float clod = unitFloat(hashU32(c.id)) < 0.55f ? sat(1.0f - c.f1 / clodRadius) : 0.0f;
  clod = std::sqrt(clod);
  float clodHeight = soil + 0.18f * clod * (0.6f + 0.4f * unitFloat(hashU32(c.id + 2u)));

  // Pebbles: harder, brighter, on top of everything.
  CellSample p = tileCells(u, v, 70, 0.85f, seed + 6u);
  float pr = 0.16f + 0.22f * unitFloat(p.id);
  float stretch = 0.6f + 0.8f * unitFloat(hashU32(p.id + 4u));
  float angle = 6.2831853f * unitFloat(hashU32(p.id + 3u));
  float ca = std::cos(angle), sa = std::sin(angle);
  float pdx = (ca * p.dx + sa * p.dy) * stretch, pdy = (ca * p.dy - sa * p.dx) / stretch;
  float pd = std::sqrt(pdx * pdx + pdy * pdy);
  float pebble = unitFloat(hashU32(p.id)) < pebbleShare ? sat(1.0f - (pd / pr) * (pd / pr)) : 0.0f;
  float pebbleHeight = soil + 0.35f * std::sqrt(pebble) * (0.7f + 0.3f * unitFloat(hashU32(p.id + 5u)));

  float height = clodHeight;
  float cover = 0.0f;
  if (pebble > 0.0f && pebbleHeight > height) {
    cover = smooth(height, height + 0.03f, pebbleHeight);
    height = pebbleHeight;
  }
  s.height = height;

  float dryness = smooth(0.25f, 0.55f, height) * (1.0f - 0.6f * moisture);
  Rgb wet = {0.055f, 0.038f, 0.026f};
  Rgb dry = {0.15f, 0.11f, 0.075f};
  Rgb soilColour = mixRgb(wet, dry, sat(dryness + 0.3f * clod));
  soilColour = scaleRgb(soilColour, 0.85f + 0.3f * unitFloat(hash2(static_cast<uint32_t>(u * 4096.0f), static_cast<uint32_t>(v * 4096.0f) + seed)));
  float tone = unitFloat(hashU32(p.id + 6u));
  Rgb pebbleColour = mixRgb({0.13f, 0.115f, 0.10f}, {0.32f, 0.29f, 0.25f}, tone);
  if (unitFloat(hashU32(p.id + 8u)) < 0.25f) pebbleColour = mixRgb(pebbleColour, {0.25f, 0.14f, 0.08f}, 0.6f);
  s.colour = mixRgb(soilColour, pebbleColour, cover);
  s.rough = mixf(0.96f - 0.12f * moisture, 0.65f + 0.15f * tone, cover);
  return s;
}

void dirtPixel(float u, float v, float texel, float out[5]) {
  (void)texel;
  GroundSample g = groundAt(u, v, 300u, 0.35f);
  storeTexel(out, g.height, g.colour, g.rough);
}

}  // namespace bake
