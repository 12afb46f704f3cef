// The only translation unit that compiles the image decoder. Its functions are kept static so that
// tools linking their own copy of the decoder cannot clash with it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#include "stb_image.h"

#include "demo/image_file.h"

uint8_t* decodeImageRgba8(const uint8_t* bytes, std::size_t size, int32_t* width, int32_t* height) {
    if (!bytes || size == 0 || size > 0x7FFFFFFF) return nullptr;
    int w = 0, h = 0, fileChannels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &fileChannels, 4);
    if (!pixels) return nullptr;
    *width = w;
    *height = h;
    return pixels;
}

void freeDecodedPixels(uint8_t* pixels) { stbi_image_free(pixels); }
