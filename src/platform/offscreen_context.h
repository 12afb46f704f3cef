#pragma once

namespace velorin {

// A headless OpenGL 4.6 context for tools and tests: SDL's offscreen video driver over EGL, no
// display needed. One context per process. The compatibility profile is what the demo asks for;
// the core profile checks that it relies on nothing the compatibility profile alone offers.

enum class GlProfile { Compatibility, Core };

// Sets the environment the software driver needs (offscreen video driver, GL 4.6 compatibility,
// GLSL 4.60) without overriding values the caller already set. Must run before SDL starts.
void prepareOffscreenEnvironment();

// Opens a hidden window of width x height with a current context of `profile` (double-buffered
// RGBA8 with a depth buffer). Returns false, with a reason in `error` (may be null), when no
// context can be had.
bool openOffscreenContext(int width, int height, const char** error, GlProfile profile = GlProfile::Compatibility);
void closeOffscreenContext();
bool offscreenContextIsOpen();
// Presents the back buffer (tools that read back the window do so before this).
void swapOffscreenContext();

}  // namespace velorin
