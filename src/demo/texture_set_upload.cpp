// GPU side of the texture sets and the overlay pictures.
#include "demo/float_image.h"
#include "demo/image_file.h"
#include "demo/texture_set.h"
#include "platform/runtime.h"
#include "render/render_device.h"

namespace velorin {

namespace {
constexpr unsigned kClampToBorder = 0x812D;
// Overlays are screen-sized pictures; the side limit is the smallest maximum texture size OpenGL 4
// guarantees, and the pixel limit leaves room for 4K-wide pictures.
constexpr int32_t kMaxOverlaySide = 16384;
constexpr int64_t kMaxOverlayPixels = int64_t{4096} * 4096;
}  // namespace

void uploadTextureSet(RenderDevice& device, const TextureSetJob& job, const TextureHandle* handles) {
    auto* rgba = static_cast<uint8_t*>(memAlloc(static_cast<std::size_t>(job.width) * job.height * 4));
    FloatImage image;
    buildTextureSetImage(job, image);
    const SamplerParams sampler = {
        glenum::kLinearMipmapLinear, glenum::kLinear, 8.0f, glenum::kRepeat, glenum::kRepeat, glenum::kRepeat};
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
    for (int32_t k = 0; k < kTextureSetSlots; ++k) handles_.handles[i][k] = device_->createTexture();
    uploadTextureSet(*device_, textureSetRow(i), handles_.handles[i]);
    return true;
}

void loadOverlayImage(RenderDevice& device, TextureHandle& out, const char* path) {
    out = device.createTexture();
    FileBytes file = readFileBytes(path);
    if (!file.data) return;
    // Checked on the header before decoding: a damaged file may declare a size whose pixels alone
    // would take gigabytes.
    int32_t w = 0, h = 0;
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
