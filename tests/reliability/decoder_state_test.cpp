// The picture decoder keeps its tables in a block it allocates per file. A damaged file may use a
// table it never defines; what the decoder then reads must not depend on what the heap held before
// (that is how a fuzzed file crashed it only now and then).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "demo/image_file.h"
#include "hostile_files.h"
#include "platform/runtime.h"

namespace velorin {

namespace {

// Leaves freed heap blocks full of `value` in every size from 1 KiB to 64 KiB (a step of 256 bytes),
// so that whatever the decoder allocates next comes from one of them. Small blocks between them
// keep them from merging into the heap's top, which the allocator may hand back to the system (fresh
// pages read as zeros); they stay until the decoding is done.
class DirtyHeap {
public:
    explicit DirtyHeap(int value) {
        std::vector<void*> blocks;
        for (std::size_t size = 1024; size <= 65536; size += 256) {
            void* block = memAlloc(size);
            fillBytes(block, value, size);
            blocks.push_back(block);
            guards_.push_back(memAlloc(32));
        }
        for (void* block : blocks) memFree(block);
    }
    ~DirtyHeap() {
        for (void* guard : guards_) memFree(guard);
    }

private:
    std::vector<void*> guards_;
};

struct Outcome {
    bool decoded = false;
    int32_t width = 0, height = 0;
    uint64_t checksum = 0;
    bool operator==(const Outcome& o) const {
        return decoded == o.decoded && width == o.width && height == o.height && checksum == o.checksum;
    }
};

Outcome decode(const std::vector<unsigned char>& bytes) {
    Outcome outcome;
    uint8_t* pixels = decodeImageRgba8(bytes.data(), bytes.size(), &outcome.width, &outcome.height);
    if (!pixels) return outcome;
    outcome.decoded = true;
    for (int64_t i = 0; i < int64_t{outcome.width} * outcome.height * 4; ++i)
        outcome.checksum = outcome.checksum * 1099511628211u + pixels[i];
    freeDecodedPixels(pixels);
    return outcome;
}

}  // namespace

TEST(DecoderState, AnUndefinedTableReadsTheSameWhateverTheHeapHeldBefore) {
    const std::vector<unsigned char> jpeg = jpegWithUndefinedAcTable();
    Outcome first;
    {
        DirtyHeap heap(0x00);
        first = decode(jpeg);
    }
    for (int value : {0x5A, 0xA5, 0xFF, 0x01}) {
        DirtyHeap heap(value);
        const Outcome again = decode(jpeg);
        EXPECT_TRUE(again == first) << "heap filled with " << value << ": decoded " << again.decoded << " "
                                    << again.width << "x" << again.height << ", first " << first.decoded;
    }
}

}  // namespace velorin
