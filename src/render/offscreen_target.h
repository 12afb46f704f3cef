#pragma once

#include "render/int_array.h"
#include "render/render_state.h"

struct RenderDevice;

// A framebuffer with its attached textures, for passes that render off screen. A plain record:
// copies share the same handle list, which lives until the process ends, like the GL objects.
struct OffscreenTarget {
    int width = 0;
    int height = 0;
    int framebuffer = -1;
    IntArray* textureList = nullptr;
    int32_t* textures = nullptr;  // the texture handles in attachment order

    // Attaches `count` textures: existing[i] when `existing` is given and existing[i] is not -1,
    // else new storage of formats[i] (a TextureFormat id).
    void init(RenderDevice& device, int width, int height, int count, const int* existing, const int* formats);
    // The whole target as a draw destination.
    RenderTarget renderTarget() const { return RenderTarget{framebuffer, 0, 0, width, height}; }
};
