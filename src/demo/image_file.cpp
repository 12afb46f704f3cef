#include "demo/image_file.h"

#include "demo/float_image.h"
#include "math/scalar.h"
#include "platform/runtime.h"
#include "platform/runtime/file_read.h"

namespace velorin {

namespace {

// No picture of ours comes near this; anything larger is not worth holding in memory to find out.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 28;

// The decoder allocates for whatever size a header declares, before it reads a single pixel: a
// header of tens of thousands of pixels a side in front of a few bytes of data takes gigabytes.
// 8192 x 8192 lets through every real photograph a texture is made from (the largest texture
// photographs are 8K square) while such a bomb is refused on its header.
constexpr int64_t kMaxPicturePixels = int64_t{8192} * 8192;

}  // namespace

FileBytes readFileBytes(const char* path) {
    FileBytes bytes;
    bytes.data = static_cast<uint8_t*>(readWholeFile(path, kMaxFileBytes, &bytes.size));
    return bytes;
}

void freeFileBytes(FileBytes& bytes) {
    memFree(bytes.data);
    bytes.data = nullptr;
    bytes.size = 0;
}

float srgbToLinear(float v) {
    if (v <= 0.04045f) return v * 0.07739938f;
    return scalar::powf(v * 0.94786733f + 0.052132703f, 2.4f);
}

namespace {

// A byte only ever maps to one of 256 values, so the per-pixel conversion is a table look-up with
// exactly the values srgbToLinear gives.
struct ByteToFloat {
    float linear[256];
    float srgb[256];
    ByteToFloat() {
        for (int i = 0; i < 256; ++i) {
            linear[i] = static_cast<float>(i) / 255.0f;
            srgb[i] = srgbToLinear(linear[i]);
        }
    }
};

const ByteToFloat& byteToFloat() {
    static const ByteToFloat table;
    return table;
}

}  // namespace

const float* byteToChannelTable(bool srgb) { return srgb ? byteToFloat().srgb : byteToFloat().linear; }

bool decodePictureFile(const char* path, DecodedPicture& out) {
    FileBytes file = readFileBytes(path);
    if (!file.data) return false;
    int32_t w = 0, h = 0;
    if (!readImageSize(file.data, file.size, &w, &h) || static_cast<int64_t>(w) * h > kMaxPicturePixels) {
        freeFileBytes(file);
        return false;
    }
    out.pixels = decodeImageRgba8(file.data, file.size, &w, &h);
    freeFileBytes(file);
    out.width = w;
    out.height = h;
    return out.pixels != nullptr;
}

const char* pictureHeaderFault(const char* path) {
    FileBytes file = readFileBytes(path);
    if (!file.data) return "cannot be read whole (not a readable file of at most 256 MiB)";
    int32_t w = 0, h = 0;
    const bool known = readImageSize(file.data, file.size, &w, &h);
    freeFileBytes(file);
    if (!known) return "is not a JPEG or PNG picture this decoder reads";
    if (static_cast<int64_t>(w) * h > kMaxPicturePixels) return "declares more than 8192 x 8192 pixels";
    return nullptr;
}

void loadImageChannels(const char* path, int32_t channelCount, bool srgb, FloatImage& image, int32_t firstChannel) {
    if (!image.data || image.width <= 0 || image.height <= 0) return;
    if (firstChannel < 0 || firstChannel + (channelCount < 3 ? channelCount : 3) > image.channels) return;
    DecodedPicture picture;
    if (!decodePictureFile(path, picture)) return;
    writeImageChannels(picture, channelCount, srgb, image, firstChannel);
    freeDecodedPixels(picture.pixels);
}

void writeImageChannels(const DecodedPicture& picture, int32_t channelCount, bool srgb, FloatImage& image,
                        int32_t firstChannel) {
    const int32_t w = picture.width;
    const int32_t h = picture.height;
    const float* convert = byteToChannelTable(srgb);
    const int32_t k = channelCount < 3 ? channelCount : 3;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* fileRow = picture.pixels + static_cast<std::size_t>(h - 1 - y) * w * 4;
        // Column x lands on column x mod width of the wrapped row; stepping the column avoids a
        // division per pixel.
        float* rowStart = image.pixel(0, y) + firstChannel;
        int32_t column = 0;
        for (int32_t x = 0; x < w; ++x) {
            float* out = rowStart + static_cast<std::size_t>(column) * image.channels;
            const uint8_t* rgba = fileRow + static_cast<std::size_t>(x) * 4;
            for (int32_t c = 0; c < k; ++c) out[c] = convert[rgba[c]];
            if (++column == image.width) column = 0;
        }
    }
}

}  // namespace velorin
