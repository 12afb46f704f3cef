#pragma once

// Material recipes shared by the scene builds.

#include <cstdint>

#include "render/program_set.h"

namespace velorin {

struct Material;
struct TextureSetHandles;

// A photographed surface from texture set `set`: colour, roughness, normal with the height in its
// alpha, and (every set but the asphalt of set 1) ambient occlusion; specular 0.04.
void configurePhotoMaterial(Material& material, const TextureSetHandles& textures, int32_t set, float parallaxScale,
                            const ProgramSet& programs, ProgramSlot colourSlot, ProgramSlot depthSlot);

// A constant surface: grey diffuse, specular 0.04 and roughness.
void configureConstantMaterial(Material& material, float diffuse, float roughness, const ProgramSet& programs,
                               ProgramSlot colourSlot, ProgramSlot depthSlot);

// The lamp glows: a constant surface (diffuse 0.5, roughness 0.2) emitting (10, 10, 10), drawn with
// the tangent-free emissive and depth programs.
void configureGlowMaterial(Material& material, const ProgramSet& programs);

}  // namespace velorin
