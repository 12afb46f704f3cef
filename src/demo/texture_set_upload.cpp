// GPU side of the texture sets and the overlay pictures.
#include "demo/float_image.h"
#include "demo/image_file.h"
#include "demo/texture_set.h"

#include <chrono>

#include "platform/runtime.h"
#include "render/render_device.h"

namespace velorin {

namespace {
#ifdef __EMSCRIPTEN__
// WebGL 2 has no border to clamp to. The overlay shader keeps its reads between 0.01 and 0.99 of the
// picture, so only the smallest mipmaps reach the edge: up to 2/255 of difference near the text.
constexpr unsigned kClampToBorder = glenum::kClampToEdge;
#else
constexpr unsigned kClampToBorder = 0x812D;
#endif
// Overlays are screen-sized pictures; the side limit is the smallest maximum texture size OpenGL 4
// guarantees, and the pixel limit leaves room for 4K-wide pictures.
constexpr int32_t kMaxOverlaySide = 16384;
// Applies on top of the side limit: 16384 x 1024 is just accepted, 16384 x 1025 is not. At four
// bytes per pixel the largest picture decodes to 64 MiB.
constexpr int64_t kMaxOverlayPixels = int64_t{4096} * 4096;

const SamplerParams kTextureSetSampler = {
    glenum::kLinearMipmapLinear, glenum::kLinear, 8.0f, glenum::kRepeat, glenum::kRepeat, glenum::kRepeat};

}  // namespace

void uploadTextureSet(RenderDevice& device, const TextureSetJob& job, const TextureHandle* handles,
                      const char* assetRoot) {
    auto* rgba = static_cast<uint8_t*>(memAlloc(static_cast<std::size_t>(job.width) * job.height * 4));
    FloatImage image;
    buildTextureSetImage(job, image, assetRoot);
    const SamplerParams& sampler = kTextureSetSampler;
    int32_t first = 0;
    for (int32_t i = 0; i < job.textureCount; ++i) {
        packTextureChannels(image, first, job.channelCounts[i], rgba);
        device.setTextureImage(handles[i], job.width, job.height, kTextureRgba8, rgba, &sampler);
        first += job.channelCounts[i];
    }
    memFree(rgba);
    image.release();
}

bool TextureSetLoader::step(int32_t i) {
    if (i < 0 || i >= kTextureSetCount) return false;
    if (i == 0 && parallel_) prefetch_.start(assetRoot_);
    for (int32_t k = 0; k < kTextureSetSlots; ++k) handles_.handles[i][k] = device_->createTexture();
    const TextureSetJob& job = textureSetRow(i);
    if (prefetch_.started() && textureSetReadsFiles(i)) {
        const PreparedTextureSet& prepared = prefetch_.wait(i);
        const auto start = std::chrono::steady_clock::now();
        for (int32_t t = 0; t < job.textureCount; ++t)
            device_->setTextureImage(handles_.handles[i][t], job.width, job.height, kTextureRgba8, prepared.rgba[t],
                                     &kTextureSetSampler);
        uploadMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    } else {
        uploadTextureSet(*device_, job, handles_.handles[i], assetRoot_);
    }
    if (prefetch_.started()) {
        prefetch_.release(i);
        if (i == kTextureSetCount - 1) prefetch_.finish();
    }
    return true;
}

TextureLoadTimes TextureSetLoader::loadTimes() const {
    TextureLoadTimes times = prefetch_.times();
    // The prefetch does not see the uploads, so the loader puts its own sum into the copy.
    times.uploadMs = uploadMs_;
    return times;
}

// The texture is created before the file is read, so `out` holds a handle even when reading, the
// size check or decoding fails; it then simply gets no image.
void loadOverlayImage(RenderDevice& device, TextureHandle& out, const char* path) {
    out = device.createTexture();
    FileBytes file = readFileBytes(path);
    if (!file.data) return;
    // Checked on the header before decoding: a damaged file may declare a size whose pixels alone
    // would take gigabytes.
    int32_t w = 0, h = 0;
    // The side tests come first and bound the product.
    if (!readImageSize(file.data, file.size, &w, &h) || w > kMaxOverlaySide || h > kMaxOverlaySide ||
        static_cast<int64_t>(w) * h > kMaxOverlayPixels) {
        freeFileBytes(file);
        return;
    }
    uint8_t* pixels = decodeImageRgba8(file.data, file.size, &w, &h);
    freeFileBytes(file);
    if (!pixels) return;
    const SamplerParams sampler = {
        glenum::kLinearMipmapLinear, glenum::kLinear, 1.0f, kClampToBorder, kClampToBorder, kClampToBorder};
    device.setTextureImage(out, w, h, kTextureRgba8, pixels, &sampler);
    freeDecodedPixels(pixels);
}

}  // namespace velorin
