#pragma once

// Material recipes shared by the scene builds.

#include <cstdint>

struct Material;
class ShaderTable;
class TextureSetLoader;

// A photographed surface from texture set `set`: colour, roughness, normal with the height in its
// alpha, and (every set but the asphalt of set 1) ambient occlusion; specular 0.04. Programs are
// shader table slots.
void configurePhotoMaterial(Material& material, const TextureSetLoader& textures, int32_t set, float parallaxScale,
                            const ShaderTable& shaders, int32_t colourSlot, int32_t depthSlot);

// A constant surface: grey diffuse, specular 0.04 and roughness; programs are shader table slots.
void configureConstantMaterial(Material& material, float diffuse, float roughness, const ShaderTable& shaders,
                               int32_t colourSlot, int32_t depthSlot);

// The lamp glows: a constant surface (diffuse 0.5, roughness 0.2) emitting (10, 10, 10), drawn with
// the emissive program of slot 19 and the tangent-free depth program of slot 20.
void configureGlowMaterial(Material& material, const ShaderTable& shaders);
