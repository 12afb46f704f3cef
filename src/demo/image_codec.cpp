// The only translation unit that compiles the image decoder. Its functions stay static (tools that
// link their own copy cannot clash with it); the wrappers below are the way in.
//
// The sanitizer builds leave the undefined-behaviour checks off for this file alone: on damaged
// scans the decoder's own arithmetic overflows, shifts past 31 and indexes before its tables within
// its own structures, producing wrong pixels of a file that is wrong anyway. Memory accesses stay
// under AddressSanitizer, and the faults that do write out of bounds are refused in image_decode.cpp
// before the decoder sees the bytes.
//
// Every block the decoder allocates starts zeroed: it keeps its Huffman tables in a block it does
// not clear, and a damaged file can use a table it never defines. With leftovers of earlier heap
// use in it, such a table sent the decoder reading far outside its buffers now and then; zeroed,
// it decodes every symbol as zero, the same each time.
#include <cstdlib>
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(block, size) std::realloc(block, size)
#define STBI_FREE(block) std::free(block)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#include "stb_image.h"

#include "demo/image_codec.h"

namespace velorin {

uint8_t* codecLoadRgba8(const uint8_t* bytes, int size, int* width, int* height) {
    int fileChannels = 0;
    return stbi_load_from_memory(bytes, size, width, height, &fileChannels, 4);
}

void codecFreePixels(uint8_t* pixels) { stbi_image_free(pixels); }

bool codecReadSize(const uint8_t* bytes, int size, int* width, int* height) {
    int fileChannels = 0;
    return stbi_info_from_memory(bytes, size, width, height, &fileChannels) != 0;
}

int codecInflate(char* out, int outSize, const char* in, int inSize, bool zlibHeader) {
    return zlibHeader ? stbi_zlib_decode_buffer(out, outSize, in, inSize)
                      : stbi_zlib_decode_noheader_buffer(out, outSize, in, inSize);
}

}  // namespace velorin
