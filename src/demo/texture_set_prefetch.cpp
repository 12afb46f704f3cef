#include "demo/texture_set_prefetch.h"

#include <chrono>
#include <thread>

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

// The file bytes of `set` cut into its textures, `rgba` zeroed buffers of width x height x 4.
void cutTextureSet(int32_t set, const char* assetRoot, uint8_t* const* rgba, double& decodeMs, double& conversionMs) {
    const TextureSetJob& job = textureSetRow(set);
    // Which texture, and which byte of its pixels, each image channel packs into.
    int32_t textureOf[kMaxPixelChannels] = {};
    int32_t byteOf[kMaxPixelChannels] = {};
    int32_t channels = 0;
    for (int32_t t = 0; t < job.textureCount; ++t)
        for (int32_t c = 0; c < job.channelCounts[t] && channels < kMaxPixelChannels; ++c, ++channels) {
            textureOf[channels] = t;
            byteOf[channels] = c < 4 ? c : -1;  // channels past a texture's fourth are not packed
        }
    uint8_t tables[2][256];
    packedByteTable(false, tables[0]);
    packedByteTable(true, tables[1]);
    decodeMs = 0.0;
    conversionMs = 0.0;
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
                               rgba[textureOf[channel]] + byteOf[channel]);
        }
        freeDecodedPixels(picture.pixels);
        conversionMs += millisecondsSince(start);
    }
}

// The shared region: a state word a set, then the sets' textures, each on a page boundary.
constexpr std::size_t kSharedPage = 4096;
constexpr int32_t kSharedPending = 0;
constexpr int32_t kSharedReady = 1;
// How long a process waits for a set another one cuts before cutting it itself.
constexpr double kSharedWaitMs = 60000.0;

std::size_t pageRounded(std::size_t bytes) { return (bytes + kSharedPage - 1) / kSharedPage * kSharedPage; }

std::size_t textureBytes(const TextureSetJob& job) { return static_cast<std::size_t>(job.width) * job.height * 4; }

// Where set `set`'s first texture starts in the region.
std::size_t sharedSetOffset(int32_t set) {
    std::size_t offset = pageRounded(sizeof(int32_t) * kTextureSetCount);
    for (int32_t s = 0; s < set; ++s)
        if (textureSetReadsFiles(s))
            offset += pageRounded(textureBytes(textureSetRow(s)) * textureSetRow(s).textureCount);
    return offset;
}

int32_t* sharedState(const SharedTextureSets& shared, int32_t set) {
    return reinterpret_cast<int32_t*>(shared.base) + set;
}

SharedTextureSets sharedSets;  // this process's, when takeSetsFrom gave one

}  // namespace

std::size_t sharedTextureSetsSize() { return sharedSetOffset(kTextureSetCount); }

namespace {

struct SharedFill {
    SharedTextureSets shared;
    const char* assetRoot;
    std::atomic<int32_t> next{0};
};

void fillNextSets(int32_t, void* context) {
    SharedFill& fill = *static_cast<SharedFill*>(context);
    for (int32_t set; (set = fill.next.fetch_add(1)) < kTextureSetCount;) {
        if (!textureSetReadsFiles(set)) continue;
        const TextureSetJob& job = textureSetRow(set);
        uint8_t* rgba[kTextureSetSlots] = {};
        for (int32_t t = 0; t < job.textureCount; ++t)
            rgba[t] = fill.shared.base + sharedSetOffset(set) + textureBytes(job) * static_cast<std::size_t>(t);
        double decodeMs = 0.0, conversionMs = 0.0;
        cutTextureSet(set, fill.assetRoot, rgba, decodeMs, conversionMs);
        __atomic_store_n(sharedState(fill.shared, set), kSharedReady, __ATOMIC_RELEASE);
    }
}

}  // namespace

void fillSharedTextureSets(const SharedTextureSets& shared, const char* assetRoot, int32_t workers) {
    if (!shared.base || shared.size != sharedTextureSetsSize()) return;
    SharedFill fill{shared, assetRoot};
    runWorkerThreads(workers < kTextureSetCount ? workers : kTextureSetCount, fillNextSets, &fill);
}

void TextureSetPrefetch::takeSetsFrom(const SharedTextureSets& shared) {
    sharedSets = shared.size == sharedTextureSetsSize() ? shared : SharedTextureSets{};
}

bool textureSetReadsFiles(int32_t set) { return set >= 0 && set < kTextureSetCount && textureSetFiles(set).count > 0; }

void TextureSetPrefetch::prepare(int32_t set, const char* assetRoot, PreparedTextureSet& out) {
    const TextureSetJob& job = textureSetRow(set);
    if (sharedSets.base) {
        // Cut by another process: waited for, then taken where it lies.
        const SteadyClock::time_point start = SteadyClock::now();
        const int32_t* state = sharedState(sharedSets, set);
        while (__atomic_load_n(state, __ATOMIC_ACQUIRE) == kSharedPending && millisecondsSince(start) < kSharedWaitMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (__atomic_load_n(state, __ATOMIC_ACQUIRE) == kSharedReady) {
            for (int32_t t = 0; t < job.textureCount; ++t)
                out.rgba[t] = sharedSets.base + sharedSetOffset(set) + textureBytes(job) * static_cast<std::size_t>(t);
            out.shared = true;
            return;
        }
    }
    for (int32_t t = 0; t < job.textureCount; ++t)
        out.rgba[t] = static_cast<uint8_t*>(memAllocZeroed(textureBytes(job), 1));
    cutTextureSet(set, assetRoot, out.rgba, out.decodeMs, out.conversionMs);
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
        if (rgba && !prepared.shared) memFree(rgba);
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
            if (rgba && !sets_[set].shared) memFree(rgba);
            rgba = nullptr;
        }
}

}  // namespace velorin
