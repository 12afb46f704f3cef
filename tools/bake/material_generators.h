#pragma once

namespace velorin {

// Per-texel evaluators of the six materials (see MaterialGenerator for the contract).
namespace bake {

void asphaltPixel(float u, float v, float texel, float out[5]);
void concretePixel(float u, float v, float texel, float out[5]);
void dirtPixel(float u, float v, float texel, float out[5]);
void sparseGrassPixel(float u, float v, float texel, float out[5]);
void grassPixel(float u, float v, float texel, float out[5]);
void woodPixel(float u, float v, float texel, float out[5]);

}  // namespace bake

}  // namespace velorin
