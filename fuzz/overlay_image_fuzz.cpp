// Arbitrary bytes as an overlay picture file. The render device is replaced by a recorder so the
// fuzzer runs without a GL context: what matters is what the loader hands to the device.
#include <cstdint>
#include <cstdlib>

#include "demo/texture_set.h"
#include "fuzz_file.h"
#include "render/render_device.h"

namespace velorin {

namespace {

constexpr TextureHandle kTextureHandle{5};
int gCreated = 0;

}  // namespace

TextureHandle RenderDevice::createTexture() {
    ++gCreated;
    return kTextureHandle;
}

void RenderDevice::setTextureImage(TextureHandle texture, int width, int height, TextureFormat format, const void* data,
                                   const SamplerParams* sampler) {
    if (texture != kTextureHandle || !data || !sampler || format != kTextureRgba8) std::abort();
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) std::abort();
    // Touch every byte the device would read, so AddressSanitizer sees a short buffer.
    const auto* bytes = static_cast<const uint8_t*>(data);
    const std::size_t count = static_cast<std::size_t>(width) * height * 4;
    volatile uint8_t sink = 0;
    for (std::size_t i = 0; i < count; i += 61) sink = sink ^ bytes[i];
    sink = sink ^ bytes[count - 1];
}

}  // namespace velorin

using namespace velorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const char* path = writeFuzzFile(data, size);
    if (!path) return 0;
    // loadOverlayImage only needs the two device calls above; the tables stay empty.
    static RenderDevice device;
    gCreated = 0;
    TextureHandle handle;
    loadOverlayImage(device, handle, path);
    if (gCreated != 1 || handle != kTextureHandle) std::abort();  // a texture whatever the file holds
    return 0;
}
