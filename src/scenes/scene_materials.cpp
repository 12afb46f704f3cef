#include "scenes/scene_materials.h"

#include "demo/shader_table.h"
#include "demo/texture_set.h"
#include "scene/materials.h"

namespace {
constexpr float kSpecular = 0.04f;
// Set 1 (asphalt) has no occlusion texture.
constexpr int32_t kSetWithoutOcclusion = 1;
constexpr int32_t kGlowColourProgram = 19;
constexpr int32_t kGlowDepthProgram = 20;
}  // namespace

void configurePhotoMaterial(Material& material, const TextureSetLoader& textures, int32_t set, float parallaxScale,
                            const ShaderTable& shaders, int32_t colourSlot, int32_t depthSlot) {
    material.reset();
    material.setTexture(kDiffuseColor, textures.texture(set, 0), 15)
        .setTexture(kRoughness, textures.texture(set, 1), 1)
        .setTexture(kNormal, textures.texture(set, 2), 7)
        .setTexture(kHeight, textures.texture(set, 2), 8);
    if (set != kSetWithoutOcclusion) material.setTexture(kAmbientOcclusion, textures.texture(set, 3), 1);
    material.setConstant(kSpecularColor, kSpecular).setConstant(kParallaxScale, parallaxScale);
    material.colourProgram = shaders.program(colourSlot);
    material.depthProgram = shaders.program(depthSlot);
}

void configureConstantMaterial(Material& material, float diffuse, float roughness, const ShaderTable& shaders,
                               int32_t colourSlot, int32_t depthSlot) {
    material.reset();
    material.setConstant(kDiffuseColor, diffuse).setConstant(kSpecularColor, kSpecular).setConstant(kRoughness, roughness);
    material.colourProgram = shaders.program(colourSlot);
    material.depthProgram = shaders.program(depthSlot);
}

void configureGlowMaterial(Material& material, const ShaderTable& shaders) {
    configureConstantMaterial(material, 0.5f, 0.2f, shaders, kGlowColourProgram, kGlowDepthProgram);
    material.setConstant(kEmissiveLuminance, 10.0f, 10.0f, 10.0f);
}
