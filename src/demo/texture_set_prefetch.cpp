#include "demo/texture_set_prefetch.h"

#include <chrono>

#include "demo/image_file.h"
#include "demo/texture_generation.h"
#include "demo/texture_set.h"
#include "math/scalar.h"
#include "platform/runtime.h"

namespace velorin {

namespace {

using SteadyClock = std::chrono::steady_clock;

double millisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// Sets a worker may run ahead of the upload. Each holds up to 64 MB of textures until it is
// uploaded: this bounds memory to a few sets.
constexpr int32_t kLookahead = 2;

// What writeImageChannels followed by packTextureChannels makes of one channel of a file, written
// straight into the texture bytes: a file byte becomes a channel value and that value one packed
// byte, so a table of 256 entries does both, and the 151 MB float image is never needed.
void writePackedChannel(const DecodedPicture& picture, int32_t fileChannel, const uint8_t* table, int32_t width,
                        int32_t height, uint8_t* plane) {
    const int32_t w = picture.width;
    const int32_t h = picture.height;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* fileRow = picture.pixels + static_cast<std::size_t>(h - 1 - y) * w * 4 + fileChannel;
        uint8_t* row = plane + static_cast<std::size_t>(positiveMod(y, height)) * width * 4;
        int32_t column = 0;
        for (int32_t x = 0; x < w; ++x) {
            row[static_cast<std::size_t>(column) * 4] = table[fileRow[static_cast<std::size_t>(x) * 4]];
            if (++column == width) column = 0;
        }
    }
}

void packedByteTable(bool srgb, uint8_t* table) {
    const float* values = byteToChannelTable(srgb);
    for (int32_t b = 0; b < 256; ++b) table[b] = packByte(values[b]);
}

}  // namespace

bool textureSetReadsFiles(int32_t set) { return set >= 0 && set < kTextureSetCount && textureSetFiles(set).count > 0; }

void TextureSetPrefetch::prepare(int32_t set, const char* assetRoot, PreparedTextureSet& out) {
    const TextureSetJob& job = textureSetRow(set);
    const std::size_t bytes = static_cast<std::size_t>(job.width) * job.height * 4;
    // Which texture, and which byte of its pixels, each image channel packs into.
    int32_t textureOf[kMaxPixelChannels] = {};
    int32_t byteOf[kMaxPixelChannels] = {};
    int32_t channels = 0;
    for (int32_t t = 0; t < job.textureCount; ++t) {
        out.rgba[t] = static_cast<uint8_t*>(memAllocZeroed(bytes, 1));
        for (int32_t c = 0; c < job.channelCounts[t] && channels < kMaxPixelChannels; ++c, ++channels) {
            textureOf[channels] = t;
            byteOf[channels] = c < 4 ? c : -1;  // channels past a texture's fourth are not packed
        }
    }
    uint8_t tables[2][256];
    packedByteTable(false, tables[0]);
    packedByteTable(true, tables[1]);
    double decodeMs = 0.0;
    double conversionMs = 0.0;
    for (const TextureFileEntry& file : textureSetFiles(set)) {
        const int32_t k = file.channelCount < 3 ? file.channelCount : 3;
        // The checks of loadImageChannels, whose steps these are.
        if (job.width <= 0 || job.height <= 0 || file.firstChannel < 0 || file.firstChannel + k > channels) continue;
        SteadyClock::time_point start = SteadyClock::now();
        DecodedPicture picture;
        const bool decoded = decodePictureFile(AssetPath(assetRoot, file.name).c_str(), picture);
        decodeMs += millisecondsSince(start);
        if (!decoded) continue;
        start = SteadyClock::now();
        for (int32_t c = 0; c < k; ++c) {
            const int32_t channel = file.firstChannel + c;
            if (byteOf[channel] < 0) continue;
            writePackedChannel(picture, c, tables[file.srgb ? 1 : 0], job.width, job.height,
                               out.rgba[textureOf[channel]] + byteOf[channel]);
        }
        freeDecodedPixels(picture.pixels);
        conversionMs += millisecondsSince(start);
    }
    out.decodeMs = decodeMs;
    out.conversionMs = conversionMs;
}

bool TextureSetPrefetch::prepareNext() {
    const int32_t set = nextSet_.fetch_add(1);
    if (set >= kTextureSetCount) return false;
    if (!textureSetReadsFiles(set)) return true;
    // Sets are taken in order, so waiting here never holds up a set the main thread waits for.
    for (int32_t released = released_.load(); released < set - kLookahead; released = released_.load())
        released_.wait(released);
    PreparedTextureSet& out = sets_[set];
    prepare(set, assetRoot_, out);
    out.ready.store(1);
    out.ready.notify_all();
    return true;
}

void TextureSetPrefetch::work(int32_t, void* context) {
    TextureSetPrefetch& self = *static_cast<TextureSetPrefetch*>(context);
    while (self.prepareNext()) {}
}

void TextureSetPrefetch::start(const char* assetRoot, int32_t workers) {
    assetRoot_ = assetRoot;
    const int32_t count = workers > 0 ? workers : processorCount();
    onThreads_ = startWorkerGroup(group_, count < kTextureSetCount ? count : kTextureSetCount, work, this);
}

const PreparedTextureSet& TextureSetPrefetch::wait(int32_t set) {
    PreparedTextureSet& prepared = sets_[set];
    const SteadyClock::time_point start = SteadyClock::now();
    // Without a single worker thread (the system refused them all, or has none, as a browser page
    // without cross-origin isolation) nothing else would ever cut the set: the caller takes the sets
    // in order up to this one, and the group's jobs find none left when it is joined.
    if (onThreads_ == 0)
        while (prepared.ready.load() == 0 && prepareNext()) {}
    while (prepared.ready.load() == 0) prepared.ready.wait(0);
    times_.waitMs += millisecondsSince(start);
    return prepared;
}

void TextureSetPrefetch::release(int32_t set) {
    PreparedTextureSet& prepared = sets_[set];
    times_.decodeMs += prepared.decodeMs;
    times_.conversionMs += prepared.conversionMs;
    for (uint8_t*& rgba : prepared.rgba) {
        if (rgba) memFree(rgba);
        rgba = nullptr;
    }
    released_.store(set + 1);
    released_.notify_all();
}

void TextureSetPrefetch::finish() {
    // Sets the loader never asked for (a short table in a test) still let the workers end.
    released_.store(kTextureSetCount);
    released_.notify_all();
    if (group_.count > 0) joinWorkerGroup(group_);
    for (int32_t set = 0; set < kTextureSetCount; ++set)
        for (uint8_t*& rgba : sets_[set].rgba) {
            if (rgba) memFree(rgba);
            rgba = nullptr;
        }
}

}  // namespace velorin
