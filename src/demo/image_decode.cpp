// Pictures from files the demo does not control: each is checked for the damage that would make the
// decoder misbehave before the decoder (image_codec.cpp) sees it.
#include "demo/image_file.h"

#include <algorithm>
#include <cstring>

#include "demo/image_codec.h"
#include "demo/image_jpeg_check.h"
#include "platform/runtime.h"

namespace velorin {

namespace {

uint32_t readBigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Bytes of filtered scanlines a PNG of this header inflates to (Adam7 passes when interlaced).
uint64_t pngRawBytes(uint64_t w, uint64_t h, uint64_t bitsPerPixel, bool interlaced) {
    auto rows = [&](uint64_t pw, uint64_t ph) { return pw && ph ? ph * (1 + (pw * bitsPerPixel + 7) / 8) : 0; };
    if (!interlaced) return rows(w, h);
    static const uint64_t kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    uint64_t total = 0;
    for (const auto& p : kPass)
        total += rows(w > p[0] ? (w - p[0] + p[2] - 1) / p[2] : 0, h > p[1] ? (h - p[1] + p[3] - 1) / p[3] : 0);
    return total;
}

// Calls visit(type, data, length) for each chunk of a PNG after its signature, up to IEND; a chunk
// running past the end of the bytes is cut short.
template <typename Visit>
void forEachPngChunk(const uint8_t* bytes, std::size_t size, Visit visit) {
    for (std::size_t pos = 8; pos + 8 <= size;) {
        const std::size_t length = std::min<std::size_t>(readBigEndian32(bytes + pos), size - pos - 8);
        const uint8_t* type = bytes + pos + 4;
        visit(type, bytes + pos + 8, length);
        if (std::memcmp(type, "IEND", 4) == 0) return;
        pos += 12 + length;
    }
}

// The decoder inflates a PNG's data into a buffer it keeps doubling for as long as the stream goes
// on, up to 2 GB, whatever the header says: a few kilobytes of compressed zeros behind a tiny
// header make a memory bomb that the size check cannot see. Inflates the data once into a buffer of
// exactly the size the header calls for and refuses a stream that does not fit. Not a PNG: true.
bool pngDataFitsItsHeader(const uint8_t* bytes, std::size_t size) {
    static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (size < 8 || std::memcmp(bytes, kSignature, 8) != 0) return true;
    uint32_t w = 0, h = 0;
    int depth = 0, channels = 0, interlace = 0;
    bool noZlibHeader = false;  // the variant with a "CgBI" chunk stores raw deflate data
    std::size_t idatBytes = 0;
    bool emptyFirstData = false;
    // A chunk whose length runs past the end of the file: the decoder would first grow its buffer to
    // the declared length (up to 2 GB) and only then find the bytes missing.
    for (std::size_t pos = 8; pos + 8 <= size;) {
        const uint32_t declared = readBigEndian32(bytes + pos);
        if (declared > size - pos - 8) return false;
        if (std::memcmp(bytes + pos + 4, "IEND", 4) == 0) break;
        pos += 12 + static_cast<std::size_t>(declared);
    }
    forEachPngChunk(bytes, size, [&](const uint8_t* type, const uint8_t* data, std::size_t length) {
        if (std::memcmp(type, "CgBI", 4) == 0) noZlibHeader = true;
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13 && depth == 0) {
            static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
            w = readBigEndian32(data);
            h = readBigEndian32(data + 4);
            depth = data[8];
            channels = data[9] <= 6 ? kChannels[data[9]] : 0;
            interlace = data[12];
        }
        if (std::memcmp(type, "IDAT", 4) == 0) {
            // The decoder copies an empty first data chunk into its buffer before it has one (a
            // copy to a null pointer); no encoder writes such a file, so it is refused.
            if (idatBytes == 0 && length == 0) emptyFirstData = true;
            idatBytes += length;
        }
    });
    if (emptyFirstData) return false;
    // Headers the decoder refuses anyway are left to it.
    if (idatBytes == 0 || depth == 0 || channels == 0) return true;
    const uint64_t raw = pngRawBytes(w, h, static_cast<uint64_t>(depth) * channels, interlace != 0);
    if (raw == 0 || raw > 0x7FFFFFFF || idatBytes > 0x7FFFFFFF) return false;

    auto* gathered = static_cast<uint8_t*>(memAlloc(idatBytes));
    auto* inflated = static_cast<char*>(memAlloc(static_cast<std::size_t>(raw)));
    bool fits = false;
    if (gathered && inflated) {
        std::size_t at = 0;
        forEachPngChunk(bytes, size, [&](const uint8_t* type, const uint8_t* data, std::size_t length) {
            if (std::memcmp(type, "IDAT", 4) != 0) return;
            std::memcpy(gathered + at, data, length);
            at += length;
        });
        const char* in = reinterpret_cast<const char*>(gathered);
        const int out = static_cast<int>(raw);
        const int got = codecInflate(inflated, out, in, static_cast<int>(at), !noZlibHeader);
        fits = got >= 0;
    }
    if (gathered) memFree(gathered);
    if (inflated) memFree(inflated);
    return fits;
}

}  // namespace

uint8_t* decodeImageRgba8(const uint8_t* bytes, std::size_t size, int32_t* width, int32_t* height) {
    if (!bytes || size == 0 || size > 0x7FFFFFFF) return nullptr;
    if (!jpegFitsTheDecoder(bytes, size) || !pngDataFitsItsHeader(bytes, size)) return nullptr;
    int w = 0, h = 0;
    uint8_t* pixels = codecLoadRgba8(bytes, static_cast<int>(size), &w, &h);
    if (!pixels) return nullptr;
    *width = w;
    *height = h;
    return pixels;
}

void freeDecodedPixels(uint8_t* pixels) { codecFreePixels(pixels); }

bool readImageSize(const uint8_t* bytes, std::size_t size, int32_t* width, int32_t* height) {
    if (!bytes || size == 0 || size > 0x7FFFFFFF) return false;
    if (!jpegFitsTheDecoder(bytes, size)) return false;  // the header pass builds tables too
    int w = 0, h = 0;
    if (!codecReadSize(bytes, static_cast<int>(size), &w, &h) || w <= 0 || h <= 0) return false;
    *width = w;
    *height = h;
    return true;
}

}  // namespace velorin
