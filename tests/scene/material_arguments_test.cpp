#include <cstdint>
#include <type_traits>

#include <gtest/gtest.h>

#include "render/render_state.h"
#include "scene/materials.h"

namespace velorin {

// Materials take their parameter indices, passes and textures as their own types: a bare number
// or a texture given where the parameter goes does not compile. Each rejected call below compiled
// while these were integers.

namespace {

template <typename... Args>
constexpr bool setTextureTakes = std::is_invocable_v<decltype(&Material::setTexture), Material&, Args..., uint8_t>;

template <typename... Args>
constexpr bool setConstantTakes =
    std::is_invocable_v<Material& (Material::*)(MaterialParamIndex, float), Material&, Args..., float>;

TEST(MaterialArguments, TakeParameterIndicesPassesAndTextures) {
    EXPECT_TRUE((setTextureTakes<MaterialParamIndex, TextureHandle>));
    EXPECT_FALSE((setTextureTakes<int32_t, TextureHandle>));
    EXPECT_FALSE((setTextureTakes<MaterialParamIndex, int32_t>));
    EXPECT_FALSE((setTextureTakes<TextureHandle, MaterialParamIndex>));
    EXPECT_TRUE((setConstantTakes<MaterialParamIndex>));
    EXPECT_FALSE((setConstantTakes<int32_t>));
    EXPECT_TRUE((std::is_invocable_v<decltype(&bindMaterial), const Material&, RenderState&, MaterialPass>));
    EXPECT_FALSE((std::is_invocable_v<decltype(&bindMaterial), const Material&, RenderState&, int32_t>));
}

}  // namespace

}  // namespace velorin
