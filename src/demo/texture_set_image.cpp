// CPU side of a texture set: assembling the float image and packing its channels into RGBA8.
#include "demo/float_image.h"
#include "demo/texture_set.h"

namespace velorin {

int32_t textureSetChannels(const TextureSetJob& job) {
    int32_t sum = 0;
    for (int32_t i = 0; i < job.textureCount; ++i) sum += job.channelCounts[i];
    return sum;
}

void buildTextureSetImage(const TextureSetJob& job, FloatImage& image, const char* assetRoot) {
    image.allocate(job.width, job.height, textureSetChannels(job));
    job.loader(image, assetRoot);
}

uint8_t packByte(float v) {
    // clamp, then truncate toward zero; a NaN packs to 0.
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<uint8_t>(v * 255.0f);
}

void packTextureChannels(const FloatImage& image, int32_t firstChannel, int32_t count, uint8_t* rgba) {
    const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
    const float* in = image.data + firstChannel;
    const int32_t stride = image.channels;
    const int32_t k = count < 4 ? count : 4;
    for (std::size_t p = 0; p < pixels; ++p, in += stride, rgba += 4) {
        uint8_t bytes[4] = {0, 0, 0, 0};
        for (int32_t c = 0; c < k; ++c) bytes[c] = packByte(in[c]);
        rgba[0] = bytes[0];
        rgba[1] = bytes[1];
        rgba[2] = bytes[2];
        rgba[3] = bytes[3];
    }
}

}  // namespace velorin
