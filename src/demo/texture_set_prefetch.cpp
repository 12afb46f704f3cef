#include "demo/texture_set_prefetch.h"

#include <chrono>

#include "demo/float_image.h"
#include "demo/image_file.h"
#include "demo/texture_generation.h"
#include "demo/texture_set.h"
#include "platform/runtime.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

double millisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// Sets a worker may run ahead of the upload. Each holds a float image of up to 151 MB while it is
// assembled, and its RGBA8 textures until it is uploaded: this bounds memory to a few sets.
constexpr int32_t kLookahead = 2;

}  // namespace

bool textureSetReadsFiles(int32_t set) { return set >= 0 && set < kTextureSetCount && textureSetFiles(set).count > 0; }

void TextureSetPrefetch::prepare(int32_t set, PreparedTextureSet& out) {
    const TextureSetJob& job = textureSetRow(set);
    FloatImage image;
    image.allocate(job.width, job.height, textureSetChannels(job));
    double decodeMs = 0.0;
    double conversionMs = 0.0;
    for (const TextureFileEntry& file : textureSetFiles(set)) {
        // The checks of loadImageChannels, whose steps these are.
        if (file.firstChannel < 0 ||
            file.firstChannel + (file.channelCount < 3 ? file.channelCount : 3) > image.channels)
            continue;
        SteadyClock::time_point start = SteadyClock::now();
        DecodedPicture picture;
        const bool decoded = decodePictureFile(file.path, picture);
        decodeMs += millisecondsSince(start);
        if (!decoded) continue;
        start = SteadyClock::now();
        writeImageChannels(picture, file.channelCount, file.srgb, image, file.firstChannel);
        freeDecodedPixels(picture.pixels);
        conversionMs += millisecondsSince(start);
    }
    const SteadyClock::time_point start = SteadyClock::now();
    int32_t first = 0;
    for (int32_t i = 0; i < job.textureCount; ++i) {
        out.rgba[i] = static_cast<uint8_t*>(memAlloc(static_cast<std::size_t>(job.width) * job.height * 4));
        packTextureChannels(image, first, job.channelCounts[i], out.rgba[i]);
        first += job.channelCounts[i];
    }
    image.release();
    out.decodeMs = decodeMs;
    out.conversionMs = conversionMs + millisecondsSince(start);
}

void TextureSetPrefetch::work(int32_t, void* context) {
    TextureSetPrefetch& self = *static_cast<TextureSetPrefetch*>(context);
    for (;;) {
        const int32_t set = self.nextSet_.fetch_add(1);
        if (set >= kTextureSetCount) return;
        if (!textureSetReadsFiles(set)) continue;
        // Sets are taken in order, so waiting here never holds up a set the main thread waits for.
        for (int32_t released = self.released_.load(); released < set - kLookahead; released = self.released_.load())
            self.released_.wait(released);
        PreparedTextureSet& out = self.sets_[set];
        prepare(set, out);
        out.ready.store(1);
        out.ready.notify_all();
    }
}

void TextureSetPrefetch::start(int32_t workers) {
    const int32_t count = workers > 0 ? workers : processorCount();
    startWorkerGroup(group_, count < kTextureSetCount ? count : kTextureSetCount, work, this);
}

const PreparedTextureSet& TextureSetPrefetch::wait(int32_t set) {
    PreparedTextureSet& prepared = sets_[set];
    const SteadyClock::time_point start = SteadyClock::now();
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
