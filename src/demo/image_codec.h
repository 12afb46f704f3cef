#pragma once

#include <cstdint>

namespace velorin {

// The packaged JPEG/PNG decoder, compiled in image_codec.cpp alone and reached only through these
// calls. Callers check damaged input first (image_decode.cpp); nothing here checks anything.

// RGBA8 pixels of a whole file, or null; release them with codecFreePixels.
uint8_t* codecLoadRgba8(const uint8_t* bytes, int size, int* width, int* height);
void codecFreePixels(uint8_t* pixels);
// The size a file's header declares, without decoding it.
bool codecReadSize(const uint8_t* bytes, int size, int* width, int* height);
// Inflates zlib data (or raw deflate data when `zlibHeader` is false) into exactly `outSize` bytes;
// the byte count written, or -1 when the stream is damaged or does not fit.
int codecInflate(char* out, int outSize, const char* in, int inSize, bool zlibHeader);

}  // namespace velorin
