/*
 * Fills a material in place: each recipe starts from a reset, then sets the parameters and the two
 * program handles, so a material can be configured again without keeping old values.
 */
#include "scenes/scene_materials.h"

#include "scene/materials.h"
#include "scene/texture_set_handles.h"

namespace velorin {

namespace {
constexpr float kSpecular = 0.04f;
// Set 1 (asphalt) has no occlusion texture.
constexpr int32_t kSetWithoutOcclusion = 1;
}  // namespace

void configurePhotoMaterial(Material& material, const TextureSetHandles& textures, int32_t set, float parallaxScale,
                            ProgramHandle colourProgram, ProgramHandle depthProgram) {
    material.reset();
    // The normal and the height share texture 2: 7 covers the first three channels and 8 the
    // fourth, the alpha that holds the height.
    material.setTexture(kDiffuseColor, textures.texture(set, 0), 15)
        .setTexture(kRoughness, textures.texture(set, 1), 1)
        .setTexture(kNormal, textures.texture(set, 2), 7)
        .setTexture(kHeight, textures.texture(set, 2), 8);
    // For set 1 the caller must pass a colour program that does without occlusion, as the street's
    // asphalt does with litTexturedParallax.
    if (set != kSetWithoutOcclusion) material.setTexture(kAmbientOcclusion, textures.texture(set, 3), 1);
    material.setConstant(kSpecularColor, kSpecular).setConstant(kParallaxScale, parallaxScale);
    material.colourProgram = colourProgram;
    material.depthProgram = depthProgram;
}

void configureConstantMaterial(Material& material, float diffuse, float roughness, ProgramHandle colourProgram,
                               ProgramHandle depthProgram) {
    material.reset();
    material.setConstant(kDiffuseColor, diffuse)
        .setConstant(kSpecularColor, kSpecular)
        .setConstant(kRoughness, roughness);
    material.colourProgram = colourProgram;
    material.depthProgram = depthProgram;
}

void configureGlowMaterial(Material& material, const ScenePrograms& programs) {
    configureConstantMaterial(material, 0.5f, 0.2f, programs.litConstantEmissionNoTangent,
                              programs.shadowMomentsNoTangent);
    // Must follow configureConstantMaterial, whose reset would drop it. Scene updates replace this
    // starting value.
    material.setConstant(kEmissiveLuminance, 10.0f, 10.0f, 10.0f);
}

}  // namespace velorin
