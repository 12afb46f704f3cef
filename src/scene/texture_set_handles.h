#pragma once

#include <cstdint>

#include "render/handles.h"

namespace velorin {

// The texture handles of the material sets as the loading steps left them: what materials read.
constexpr int32_t kTextureSetCount = 8;
constexpr int32_t kTextureSetSlots = 8;  // handles per set, however many textures it has

struct TextureSetHandles {
    TextureHandle handles[kTextureSetCount][kTextureSetSlots];

    // The handles of set `set` (eight, only the first textureCount have images).
    const TextureHandle* textures(int32_t set) const { return handles[set]; }
    TextureHandle texture(int32_t set, int32_t index) const { return handles[set][index]; }
};

}  // namespace velorin
