/*
 * Clears the framebuffer to a known colour and compares each pixel read back, then checks the
 * OpenGL and GLSL versions the context reports. Both tests make sure of a context first, because
 * the calls after it need one.
 */
#include "render/diagnostics/readback.h"
#include "support/gl_fixture.h"

#include <cstring>
#include <vector>

namespace velorin {

using OffscreenContextTest = GlTest;

TEST_F(OffscreenContextTest, ClearsAndReadsBackTheColour) {
    ASSERT_TRUE(ensureGlContext());
    clearColorBuffer(1.0f, 0.5f, 0.0f, 1.0f);
    finishGpuWork();
    std::vector<uint8_t> pixels(kWidth * kHeight * 4);
    readFramebufferRgba8(0, 0, kWidth, kHeight, pixels.data());
    for (int i = 0; i < kWidth * kHeight; ++i) {
        ASSERT_EQ(pixels[i * 4 + 0], 255) << "pixel " << i;
        // Half of 255 is 127.5, which may be stored as 127 or 128; 0.0 and 1.0 convert exactly.
        ASSERT_NEAR(pixels[i * 4 + 1], 128, 1) << "pixel " << i;
        ASSERT_EQ(pixels[i * 4 + 2], 0) << "pixel " << i;
        ASSERT_EQ(pixels[i * 4 + 3], 255) << "pixel " << i;
    }
}

TEST_F(OffscreenContextTest, OffersOpenGl46Compatibility) {
    ASSERT_TRUE(ensureGlContext());
    const char* version = contextVersionString();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::strncmp(version, "4.6", 3), 0) << version;
    const char* glsl = shadingLanguageVersionString();
    ASSERT_NE(glsl, nullptr);
    EXPECT_EQ(std::strncmp(glsl, "4.60", 4), 0) << glsl;
}

}  // namespace velorin
