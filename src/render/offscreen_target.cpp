/*
 * Gathers one texture per attachment, adopted or newly created, then builds the framebuffer from
 * the finished handle list.
 */
#include "render/offscreen_target.h"

#include <new>

#include "platform/runtime.h"
#include "render/render_device.h"

namespace velorin {

void OffscreenTarget::init(RenderDevice& device, int targetWidth, int targetHeight, int count,
                           const TextureHandle* existing, const TextureFormat* formats, const int* layers) {
    width = targetWidth;
    height = targetHeight;
    textureList = new (memAlloc(sizeof(IntArray<TextureHandle>))) IntArray<TextureHandle>(count);
    for (int i = 0; i < count; ++i) {
        // Decided per attachment: formats[i] is read only when new storage is created.
        const bool adopt = existing != nullptr && existing[i].valid();
        textureList->add(adopt ? existing[i] : createTextureStorage(device, width, height, formats[i]));
    }
    // Stays valid because the list, sized for count, never reallocates in add.
    textures = textureList->items;
    framebuffer = device.createFramebuffer(textures, count, layers);
}

}  // namespace velorin
