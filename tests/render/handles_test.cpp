#include <cstdint>
#include <type_traits>

#include <gtest/gtest.h>

#include "render/handles.h"
#include "render/offscreen_target.h"
#include "render/render_device.h"
#include "render/render_state.h"
#include "render/separable_blur.h"
#include "support/handle_printing.h"

namespace velorin {

// Handles keep the layout of the bare index they replace, and the compiler keeps the kinds apart:
// each case below compiled, wrongly, while handles were plain integers.

namespace {

template <typename... Args>
constexpr bool blurInitTakes = std::is_invocable_v<decltype(&SeparableBlurPass::init), SeparableBlurPass&,
                                                   RenderDevice&, Args..., const GeometryRef&, int32_t>;

template <typename Record, typename Key>
concept TableTakes = requires(const DeviceTable<Record>& table, Key key) {
    table[key];
};

// A record's aggregate initialiser must not take a bare integer for its handle through brace
// elision.
template <typename T>
concept BracedFromIntegers = requires {
    T{-1, 0, 0, 4, 4};
};
template <typename T>
concept BracedFromIntegerPair = requires {
    T{3, 4};
};

// What RenderTarget and GeometryRef were with integer handles: both concepts hold for these.
struct IntegerTarget {
    int framebuffer, x, y, width, height;
};
struct IntegerGeometry {
    int mesh, count;
};

TEST(Handles, KeepTheIndexLayoutAndStartAsNone) {
    EXPECT_EQ(sizeof(TextureHandle), sizeof(int32_t));
    EXPECT_EQ(sizeof(FramebufferHandle), sizeof(int32_t));
    EXPECT_TRUE(std::is_trivially_copyable_v<MeshHandle>);
    EXPECT_EQ(ProgramHandle{}.index, -1);
    EXPECT_FALSE(ProgramHandle{}.valid());
    EXPECT_TRUE(ProgramHandle{0}.valid());
    EXPECT_FALSE(ProgramHandle{-2}.valid());
    EXPECT_EQ(TextureHandle{7}, TextureHandle{7});
    EXPECT_NE(TextureHandle{7}, TextureHandle{8});
    // Records that hold handles start with none.
    EXPECT_EQ(RenderTarget{}.framebuffer, FramebufferHandle{-1});
    EXPECT_EQ(GeometryRef{}.mesh, MeshHandle{-1});
    EXPECT_EQ(OffscreenTarget{}.framebuffer, FramebufferHandle{-1});
}

TEST(Handles, NeitherIntegersNorOtherKindsConvert) {
    EXPECT_FALSE((std::is_convertible_v<int32_t, TextureHandle>));
    EXPECT_FALSE((std::is_convertible_v<TextureHandle, int32_t>));
    EXPECT_FALSE((std::is_convertible_v<TextureHandle, ProgramHandle>));
    EXPECT_FALSE((std::is_constructible_v<ProgramHandle, TextureHandle>));
    EXPECT_FALSE((std::is_constructible_v<FramebufferHandle, MeshHandle>));
    EXPECT_TRUE(BracedFromIntegers<IntegerTarget>);
    EXPECT_FALSE(BracedFromIntegers<RenderTarget>);
    EXPECT_TRUE(BracedFromIntegerPair<IntegerGeometry>);
    EXPECT_FALSE(BracedFromIntegerPair<GeometryRef>);
}

TEST(Handles, DeviceCallsAndTablesTakeOnlyTheirOwnKind) {
    EXPECT_TRUE((std::is_invocable_v<decltype(&RenderDevice::bindTexture), RenderDevice&, TextureHandle, int>));
    EXPECT_FALSE((std::is_invocable_v<decltype(&RenderDevice::bindTexture), RenderDevice&, ProgramHandle, int>));
    EXPECT_FALSE((std::is_invocable_v<decltype(&RenderDevice::useProgram), RenderDevice&, TextureHandle>));
    EXPECT_FALSE((std::is_invocable_v<decltype(&RenderDevice::clear), RenderDevice&, int, float, float>));
    EXPECT_FALSE((std::is_invocable_v<decltype(&RenderDevice::createFramebuffer), RenderDevice&, const int*, int>));
    // The texture format is its enumeration, not any integer.
    EXPECT_FALSE((std::is_invocable_v<decltype(&createTextureStorage), RenderDevice&, int, int, int>));
    EXPECT_TRUE((std::is_invocable_v<decltype(&createTextureStorage), RenderDevice&, int, int, TextureFormat>));
    EXPECT_TRUE((TableTakes<DeviceTexture, TextureHandle>));
    EXPECT_FALSE((TableTakes<DeviceTexture, ProgramHandle>));
    EXPECT_FALSE((TableTakes<DeviceProgram, int>));
}

TEST(Handles, TheSeparableBlurTakesProgramTexturesAndFormatInOrder) {
    // Program, image, intermediate, width, height, format (then the quad and the image's layer).
    EXPECT_TRUE((blurInitTakes<ProgramHandle, TextureHandle, TextureHandle, int32_t, int32_t, TextureFormat>));
    EXPECT_FALSE((blurInitTakes<TextureHandle, ProgramHandle, TextureHandle, int32_t, int32_t, TextureFormat>));
    EXPECT_FALSE((blurInitTakes<ProgramHandle, TextureHandle, TextureHandle, int32_t, int32_t, int32_t>));
    EXPECT_FALSE((blurInitTakes<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>));
}

}  // namespace

}  // namespace velorin
