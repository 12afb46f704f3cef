#include "demo/image_file.h"

#include <cstdio>

#include "demo/float_image.h"
#include "math/scalar.h"
#include "platform/runtime.h"

FileBytes readFileBytes(const char* path) {
    FileBytes bytes;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return bytes;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return bytes;
    }
    auto* data = static_cast<uint8_t*>(memAlloc(static_cast<std::size_t>(size)));
    if (std::fread(data, 1, static_cast<std::size_t>(size), file) != static_cast<std::size_t>(size)) {
        memFree(data);
        std::fclose(file);
        return bytes;
    }
    std::fclose(file);
    bytes.data = data;
    bytes.size = static_cast<std::size_t>(size);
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

void loadImageChannels(const char* path, int32_t channelCount, bool srgb, FloatImage& image,
                       int32_t firstChannel) {
    FileBytes file = readFileBytes(path);
    if (!file.data) return;
    int32_t w = 0, h = 0;
    uint8_t* pixels = decodeImageRgba8(file.data, file.size, &w, &h);
    freeFileBytes(file);
    if (!pixels) return;

    const float* convert = srgb ? byteToFloat().srgb : byteToFloat().linear;
    const int32_t k = channelCount < 3 ? channelCount : 3;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* fileRow = pixels + static_cast<std::size_t>(h - 1 - y) * w * 4;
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
    freeDecodedPixels(pixels);
}
