#pragma once

#include "render/formats.h"
#include "render/handles.h"
#include "render/int_array.h"
#include "render/render_state.h"

namespace velorin {

struct RenderDevice;

// A framebuffer with its attached textures, for passes that render off screen. A plain record:
// copies share the same handle list, which lives until the process ends, like the GL objects.
struct OffscreenTarget {
    int width = 0;
    int height = 0;
    FramebufferHandle framebuffer;
    IntArray<TextureHandle>* textureList = nullptr;
    TextureHandle* textures = nullptr;  // in attachment order

    // Attaches `count` textures: existing[i] when `existing` is given and existing[i] is a
    // texture, else new storage of formats[i]. An existing array texture attaches layer layers[i]
    // (layer 0 without `layers`).
    void init(RenderDevice& device, int width, int height, int count, const TextureHandle* existing,
              const TextureFormat* formats, const int* layers = nullptr);
    // The whole target as a draw destination.
    RenderTarget renderTarget() const { return RenderTarget{framebuffer, 0, 0, width, height}; }
};

}  // namespace velorin
