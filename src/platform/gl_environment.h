#pragma once

namespace velorin {

// Asks Mesa for the OpenGL 4.6 compatibility profile and GLSL 4.60, which its software rasteriser
// (machines without a GPU) offers only when told to; other drivers ignore the variables. Values the
// user already set are kept. Must run before the GL driver is loaded.
void requestGlCompatibilityProfile();

}  // namespace velorin
