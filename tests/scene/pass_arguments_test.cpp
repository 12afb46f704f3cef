/*
 * Each check asks std::is_invocable_v whether a call with the given argument types would compile,
 * and gtest reports the answer, so a signature that grows too permissive fails a test instead of
 * going unnoticed.
 */
#include <cstdint>
#include <type_traits>

#include <gtest/gtest.h>

#include "scene/materials.h"
#include "scene/shadow_maps.h"
#include "scene/volumetric_pass.h"

// The scene's passes and materials take typed handles and their enumerations: arguments given in
// the wrong order, or as bare numbers, do not compile. Each rejected call below compiled while
// handles were integers.

namespace {

// Args fill the slots between the device and the trailing int32_t and geometry. Taking the
// member's address without a cast requires init to have a single overload.
template <typename... Args>
constexpr bool shadowBlurInitTakes = std::is_invocable_v<decltype(&ShadowBlurPass::init), ShadowBlurPass&, RenderDevice&,
                                                         Args..., int32_t, const GeometryRef&>;

template <typename... Args>
constexpr bool setTextureTakes = std::is_invocable_v<decltype(&Material::setTexture), Material&, Args..., uint8_t>;

TEST(PassArguments, ShadowBlurTakesItsProgramAndTexturesInOrder) {
    // The extra parentheses keep the preprocessor from splitting the template's commas into
    // separate macro arguments.
    EXPECT_TRUE((shadowBlurInitTakes<ProgramHandle, TextureHandle, TextureHandle>));
    EXPECT_FALSE((shadowBlurInitTakes<TextureHandle, ProgramHandle, TextureHandle>));
    // Turns true if the handles ever gain an implicit constructor from int32_t.
    EXPECT_FALSE((shadowBlurInitTakes<int32_t, int32_t, int32_t>));
}

TEST(PassArguments, DepthAwareBlurTakesAFormatAndAProgram) {
    using Init = decltype(&DepthAwareBlurPass::init);
    EXPECT_TRUE((std::is_invocable_v<Init, DepthAwareBlurPass&, RenderDevice&, TextureHandle, int32_t, int32_t,
                                     TextureFormat, ProgramHandle, const GeometryRef&>));
    // Only the format's type differs from the accepted call above, so the rejection can be pinned
    // on that argument.
    EXPECT_FALSE((std::is_invocable_v<Init, DepthAwareBlurPass&, RenderDevice&, TextureHandle, int32_t, int32_t,
                                      int32_t, ProgramHandle, const GeometryRef&>));
    EXPECT_FALSE((std::is_invocable_v<Init, DepthAwareBlurPass&, RenderDevice&, TextureHandle, int32_t, int32_t,
                                      TextureFormat, TextureHandle, const GeometryRef&>));
}

TEST(PassArguments, MaterialsTakeParameterIndicesPassesAndTextures) {
    EXPECT_TRUE((setTextureTakes<MaterialParamIndex, TextureHandle>));
    EXPECT_FALSE((setTextureTakes<int32_t, TextureHandle>));
    EXPECT_FALSE((setTextureTakes<MaterialParamIndex, int32_t>));
    EXPECT_FALSE((std::is_invocable_v<decltype(&bindMaterial), const Material&, RenderState&, int32_t>));
    // Shows that the rejection above comes from int32_t, not from the other two arguments.
    EXPECT_TRUE((std::is_invocable_v<decltype(&bindMaterial), const Material&, RenderState&, MaterialPass>));
}

}  // namespace
