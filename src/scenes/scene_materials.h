#pragma once

// Material recipes shared by the scene builds.

#include <cstdint>

#include "render/handles.h"
#include "scenes/scene_programs.h"

namespace velorin {

struct Material;
struct TextureSetHandles;

// A photographed surface from texture set `set`: colour, roughness, normal with the height in its
// alpha, and (every set but the asphalt of set 1) ambient occlusion; specular 0.04.
void configurePhotoMaterial(Material& material, const TextureSetHandles& textures, int32_t set, float parallaxScale,
                            ProgramHandle colourProgram, ProgramHandle depthProgram);

// A constant surface: grey diffuse, specular 0.04 and roughness.
void configureConstantMaterial(Material& material, float diffuse, float roughness, ProgramHandle colourProgram,
                               ProgramHandle depthProgram);

// The lamp glows: a constant surface (diffuse 0.5, roughness 0.2) emitting (10, 10, 10), drawn with
// the tangent-free emissive and depth programs.
void configureGlowMaterial(Material& material, const ScenePrograms& programs);

}  // namespace velorin
