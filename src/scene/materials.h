#pragma once

// Materials: nine shading parameters, each a constant or a texture, plus the colour-pass and
// depth-pass programs that draw them.
//
// Usage (while a scene builds; handles come from the ShaderTable and the texture sets):
//
//   Material asphalt;
//   asphalt.reset();                                          // schema defaults, no programs
//   asphalt.setTexture(kDiffuseColor, set.textures[0], 15)
//          .setTexture(kRoughness, set.textures[1], 1)
//          .setTexture(kNormal, set.textures[2], 7)
//          .setTexture(kHeight, set.textures[2], 8)          // same texture: bound once, as "normal"
//          .setConstant(kSpecularColor, 0.04f)               // one float fills all three components
//          .setConstant(kParallaxScale, 0.01f);
//   asphalt.colourProgram = programs.litTexturedParallax;
//   asphalt.depthProgram = programs.shadowMoments;
//   materialRegistry.add("aslphalt", &asphalt);
//
//   // Per-frame changes are plain setConstant calls; they reach the draw list at the next submit,
//   // because bindMaterial copies the values into each draw item's RenderState.
//   glow.setConstant(kEmissiveLuminance, 50.0f, 80.0f, 100.0f);
//
//   bindMaterial(asphalt, state, kColourPass);               // program + up to nine uniforms

#include <cstdint>

#include "render/handles.h"

namespace velorin {

struct RenderState;

// Parameter indices: rows of the schema, in this fixed order.
enum MaterialParamIndex : int32_t {
    kEmissiveLuminance = 0,
    kDiffuseColor = 1,
    kSpecularColor = 2,
    kRoughness = 3,
    kNormal = 4,
    kHeight = 5,
    kParallaxScale = 6,
    kAmbientOcclusion = 7,
    kOpacity = 8,
};

constexpr int32_t kMaterialSchemaRows = 9;
constexpr int32_t kMaterialParamSlots = 16;  // slots past the schema are never read

// One schema row: the uniform the parameter is sent as, its float count (1 or 3) and default.
struct MaterialSchemaRow {
    const char* name;
    int32_t componentCount;
    float defaultValue[3];
};

// The table itself lives in material_schema.cpp.
extern const MaterialSchemaRow kMaterialSchema[kMaterialSchemaRows];

// channelMask 0: a constant in `value`; nonzero: a texture in `texture`, the bits naming the
// channels the shaders read (R 1, G 2, B 4, A 8). Only zero versus nonzero changes behaviour.
struct MaterialParam {
    uint8_t channelMask = 0;
    union {
        float value[3];
        TextureHandle texture;
    };

    MaterialParam() : value{0.0f, 0.0f, 0.0f} {}
    bool isTexture() const { return channelMask != 0; }
};

enum MaterialPass : int32_t {
    kColourPass = 0,
    kDepthPass = 1,
};

struct Material {
    const MaterialSchemaRow* schema = nullptr;
    MaterialParam params[kMaterialParamSlots];
    ProgramHandle colourProgram;
    ProgramHandle depthProgram;

    // Every schema parameter back to its constant default; both programs to none.
    void reset();
    // A constant. One float on a three-component parameter fills all three components.
    Material& setConstant(MaterialParamIndex index, float x);
    Material& setConstant(MaterialParamIndex index, float x, float y, float z);
    Material& setTexture(MaterialParamIndex index, TextureHandle texture, uint8_t channelMask);
};

// The parameter whose uniform carries parameter i's texture: -1 for a constant, else the lowest
// j <= i using the same texture.
int32_t textureOwner(const Material& material, MaterialParamIndex index);

// Sets the state's program for the pass and refills its uniforms with the material's parameters
// (at most nine). A texture shared by several parameters is added once, under the lowest one's name.
void bindMaterial(const Material& material, RenderState& state, MaterialPass pass);

}  // namespace velorin
