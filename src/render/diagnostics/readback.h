#pragma once

#include <cstdint>

namespace velorin {

// Small read-back helpers for tools and tests, so that no code outside render/ touches GL.

// Reads width x height RGBA8 pixels of the framebuffer bound for reading, bottom row first.
void readFramebufferRgba8(int x, int y, int width, int height, uint8_t* out);
// Reads from the back buffer of the default framebuffer (what the window would show next).
void readBackBufferRgba8(int width, int height, uint8_t* out);
// Clears the bound draw framebuffer's colour to (r, g, b, a).
void clearColorBuffer(float r, float g, float b, float a);
// Waits until the GPU has finished all submitted work.
void finishGpuWork();
// The context's GL_VERSION and GL_SHADING_LANGUAGE_VERSION strings.
const char* contextVersionString();
const char* shadingLanguageVersionString();
// The context's GL_RENDERER string.
const char* rendererString();

}  // namespace velorin
