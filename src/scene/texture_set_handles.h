#pragma once

#include <cstdint>

// The texture handles of the material sets as the loading steps left them: what materials read.
constexpr int32_t kTextureSetCount = 8;
constexpr int32_t kTextureSetSlots = 8;  // handles per set, however many textures it has

struct TextureSetHandles {
    int32_t handles[kTextureSetCount][kTextureSetSlots] = {};

    // The handles of set `set` (eight, only the first textureCount have images).
    const int32_t* textures(int32_t set) const { return handles[set]; }
    int32_t texture(int32_t set, int32_t index) const { return handles[set][index]; }
};
