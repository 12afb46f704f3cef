#pragma once

// The CPU side of the photographic texture sets (reading and decoding their files, converting their
// bytes into the RGBA8 textures) runs on worker threads ahead of the loading steps that upload them, so decoding set i
// + 1 overlaps the upload and mipmaps of set i while the loading bar still advances one set per step.
//
// Usage (TextureSetLoader, main thread):
//
//   prefetch.start(root);                    // first texture step: workers take the file sets in order
//   const PreparedTextureSet& set = prefetch.wait(i);   // step i: blocks until set i is cut
//   ...upload set.rgba[0 .. textureCount - 1]...
//   prefetch.release(i);                     // frees the set and lets the workers run further ahead
//   prefetch.finish();                       // after the last set: joins the workers
//
// The textures are byte for byte those of the one-thread path (buildTextureSetImage, then
// packTextureChannels per texture): each file byte goes through the same two conversions, folded
// into one table, to the same place.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/runtime/worker_threads.h"
#include "scene/texture_set_handles.h"

namespace velorin {

struct PreparedTextureSet {
    std::atomic<int32_t> ready{0};
    uint8_t* rgba[kTextureSetSlots] = {};  // textureCount buffers of width x height x 4 bytes
    bool shared = false;                   // rgba points into SharedTextureSets, not ours to free
    // Worker time spent on this set.
    double decodeMs = 0.0;
    double conversionMs = 0.0;
};

// Where the time of the texture sets went, for load profiles. Worker times add up over threads.
struct TextureLoadTimes {
    double decodeMs = 0.0;      // reading and decoding the files (workers)
    double conversionMs = 0.0;  // file bytes to texture bytes (workers)
    double waitMs = 0.0;        // the loading steps waiting for their set (main thread)
    double uploadMs = 0.0;      // handing the textures to the device (main thread)
};

// The file sets cut once for several processes of this program that load the same assets (the
// capture's --jobs): one region of sharedTextureSetsSize() bytes that all of them map, filled by
// one with fillSharedTextureSets. A state word a set comes first, each set's textures after them;
// a set's word turns ready only once its bytes are in place.
struct SharedTextureSets {
    uint8_t* base = nullptr;
    std::size_t size = 0;
};

std::size_t sharedTextureSetsSize();
// Cuts every file set into `shared` (zeroed, as a new mapping is) on up to `workers` threads.
void fillSharedTextureSets(const SharedTextureSets& shared, const char* assetRoot, int32_t workers);

class TextureSetPrefetch {
public:
    TextureSetPrefetch() = default;
    TextureSetPrefetch(const TextureSetPrefetch&) = delete;
    TextureSetPrefetch& operator=(const TextureSetPrefetch&) = delete;

    // Starts `workers` threads (0: one per processor) over the sets that read files, reading them
    // under `assetRoot` (which must outlive finish).
    void start(const char* assetRoot, int32_t workers = 0);
    bool started() const { return group_.count > 0; }
    // Set i cut into its textures (i must read files and start must have run).
    const PreparedTextureSet& wait(int32_t set);
    void release(int32_t set);
    void finish();
    const TextureLoadTimes& times() const { return times_; }

    // Builds one set on the calling thread, as a worker does.
    static void prepare(int32_t set, const char* assetRoot, PreparedTextureSet& out);
    // From now on every prefetch of this process takes the file sets from `shared` (at most a
    // minute after it started waiting for one; a set not ready by then it cuts itself). Before load.
    static void takeSetsFrom(const SharedTextureSets& shared);

private:
    // Takes the next set in order and cuts it (after its lookahead wait); false once all are taken.
    bool prepareNext();
    static void work(int32_t worker, void* context);

    WorkerGroup group_;
    int32_t onThreads_ = 0;  // jobs of the group that run on threads of their own
    const char* assetRoot_ = nullptr;
    PreparedTextureSet sets_[kTextureSetCount];
    std::atomic<int32_t> nextSet_{0};
    std::atomic<int32_t> released_{0};  // sets released so far, in order
    TextureLoadTimes times_;
};

// Sets with files are prepared by the workers; the generated set 0 is built in its own step.
bool textureSetReadsFiles(int32_t set);

}  // namespace velorin
