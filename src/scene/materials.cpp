/*
 * Turns a material into the program and uniform list of a draw. The setters only store values in
 * the parameter slots and return the material for chaining; bindMaterial later reads the slots in
 * schema order and copies them into a RenderState. A state that is already bound therefore keeps
 * its old values until the material is bound again.
 */
#include "scene/materials.h"

#include "render/render_state.h"
#include "render/uniform.h"

namespace velorin {

void Material::reset() {
    schema = kMaterialSchema;
    // Only the schema's rows are restored; the slots past them keep their contents, which
    // bindMaterial does not read.
    for (int32_t i = 0; i < kMaterialSchemaRows; ++i) {
        params[i].channelMask = 0;
        for (int32_t c = 0; c < 3; ++c) params[i].value[c] = kMaterialSchema[i].defaultValue[c];
    }
    colourProgram = ProgramHandle{};
    depthProgram = ProgramHandle{};
}

Material& Material::setConstant(MaterialParamIndex index, float x) {
    // Scalar rows read only the first float; filling all three lets one value stand for a grey.
    return setConstant(index, x, x, x);
}

Material& Material::setConstant(MaterialParamIndex index, float x, float y, float z) {
    MaterialParam& param = params[index];
    // The zero mask turns a textured slot back into a constant, since value and texture share
    // storage.
    param.channelMask = 0;
    param.value[0] = x;
    param.value[1] = y;
    param.value[2] = z;
    return *this;
}

Material& Material::setTexture(MaterialParamIndex index, TextureHandle texture, uint8_t channelMask) {
    MaterialParam& param = params[index];
    param.channelMask = channelMask;
    // Clear before storing the handle: both lie in one union, so zeroing afterwards would wipe the
    // texture.
    param.value[0] = param.value[1] = param.value[2] = 0.0f;
    param.texture = texture;
    return *this;
}

int32_t textureOwner(const Material& material, MaterialParamIndex index) {
    const MaterialParam& param = material.params[index];
    if (!param.isTexture()) return -1;
    // With one texture on parameters 4 and 5, both calls return 4, so bindMaterial adds it for row
    // 4 and skips row 5.
    for (int32_t j = 0; j < index; ++j) {
        const MaterialParam& earlier = material.params[j];
        if (earlier.isTexture() && earlier.texture == param.texture) return j;
    }
    return index;
}

void bindMaterial(const Material& material, RenderState& state, MaterialPass pass) {
    state.program = pass == kColourPass ? material.colourProgram : material.depthProgram;
    UniformList& list = state.uniforms;
    // Draw item slots are reused, so uniforms of an earlier binding must go first.
    list.clear();
    // A material that was never reset has no schema; it still binds its program (none) and no
    // parameters, so an unconfigured material draws nothing instead of reading garbage.
    if (!material.schema) return;
    for (int32_t i = 0; i < kMaterialSchemaRows; ++i) {
        const MaterialSchemaRow& row = material.schema[i];
        const MaterialParam& param = material.params[i];
        if (param.isTexture()) {
            if (textureOwner(material, static_cast<MaterialParamIndex>(i)) == i)
                list.add(makeUniformTexture(row.name, param.texture));
            continue;
        }
        switch (row.componentCount) {
        case 1:
            list.add(makeUniform1f(row.name, param.value[0]));
            break;
        case 2:
            list.add(makeUniform2f(row.name, param.value[0], param.value[1]));
            break;
        default:
            list.add(makeUniform3f(row.name, param.value[0], param.value[1], param.value[2]));
            break;
        }
    }
}

}  // namespace velorin
