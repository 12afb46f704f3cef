#pragma once

#include <cstdint>

#include "demo/asset_path.h"
#include "demo/texture_set_prefetch.h"
#include "scene/texture_set_handles.h"

namespace velorin {

struct FloatImage;
struct RenderDevice;

// Fills the image, reading any files under `assetRoot`.
using TextureSetImageLoader = void (*)(FloatImage& image, const char* assetRoot);

// One texture set: an image of several float channels, filled by `loader`, then cut into
// `textureCount` RGBA8 textures; texture i takes channelCounts[i] channels following those of the
// textures before it.
struct TextureSetJob {
    TextureSetImageLoader loader;
    int32_t width;
    int32_t height;
    int32_t textureCount;
    const int32_t* channelCounts;
};

// Row i of the texture-set table.
const TextureSetJob& textureSetRow(int32_t set);

// One file of a photographic set, named relative to the asset root: its channels go to
// `firstChannel` onwards.
struct TextureFileEntry {
    const char* name;
    int32_t channelCount;
    int32_t firstChannel;
    bool srgb;
};

// The files a photographic set reads, in loading order (empty for the generated set 0).
struct TextureFileList {
    const TextureFileEntry* files;
    int32_t count;
    const TextureFileEntry* begin() const { return files; }
    const TextureFileEntry* end() const { return files + count; }
};
TextureFileList textureSetFiles(int32_t set);

// Sum of the job's channel counts: the channels per pixel of its image.
int32_t textureSetChannels(const TextureSetJob& job);

// Allocates the set's float image (zeroed) and runs its loader on it, its files read under
// `assetRoot`. The caller releases it.
void buildTextureSetImage(const TextureSetJob& job, FloatImage& image, const char* assetRoot);

// Packs `count` channels from `firstChannel` of every pixel into RGBA8 (missing components 0).
// Values are clamped to [0, 1] and truncated: 0.999 becomes 254, only 1.0 gives 255.
void packTextureChannels(const FloatImage& image, int32_t firstChannel, int32_t count, uint8_t* rgba);
// The byte one float channel value packs to.
uint8_t packByte(float v);

// Builds the set into the first textureCount of the eight `handles`, with mipmaps, trilinear
// filtering, anisotropy 8 and repeat wrapping.
void uploadTextureSet(RenderDevice& device, const TextureSetJob& job, const TextureHandle* handles,
                      const char* assetRoot);

// Gives `out` a new texture and, when the file can be read and decoded, its picture (top row
// first, clamped to the border).
void loadOverlayImage(RenderDevice& device, TextureHandle& out, const char* path);

// Builds one texture set per loading step.
class TextureSetLoader {
public:
    explicit TextureSetLoader(RenderDevice& device) : device_(&device) {}

    // Where the file sets are read from (kDemoAssetFolder unless set); the string must outlive the
    // texture steps.
    void setAssetRoot(const char* root) { assetRoot_ = root; }

    // Builds set i into its eight handles; false when i is past the table. The first step starts
    // the workers that decode the file sets ahead of their steps (unless serial).
    bool step(int32_t i);
    // Every set built inside its own step on the main thread, for comparisons.
    void setSerial(bool serial) { parallel_ = !serial; }
    // Where the file sets' time went (all zero when serial).
    TextureLoadTimes loadTimes() const;

    // The texture handles of set i (eight, only the first textureCount have images).
    const TextureHandle* textures(int32_t set) const { return handles_.textures(set); }
    TextureHandle texture(int32_t set, int32_t index) const { return handles_.texture(set, index); }
    const TextureSetHandles& handles() const { return handles_; }

private:
    RenderDevice* device_;
    const char* assetRoot_ = kDemoAssetFolder;
    TextureSetHandles handles_;
    bool parallel_ = true;
    TextureSetPrefetch prefetch_;
    double uploadMs_ = 0.0;
};

}  // namespace velorin
