#pragma once

// Writes the frames of a capture (PNG files, the video encoder's pipe) on a thread of its own while
// the next frame renders. Two pixel buffers take turns: a frame is read back into one while the
// other is still being written out.
//
// Usage:
//
//   FrameWriter writer(width * height * 4);
//   for (each frame) {
//       uint8_t* pixels = writer.nextBuffer();     // waits until that buffer is written out
//       ...render and read back into pixels...
//       writer.submit([pixels](std::string& error) { return writeFramePng(..., pixels, error); });
//   }
//   if (!writer.finish(error)) ...                 // every write done; the first failure, if any
//
// Writes run one at a time in the order submitted. After a failure the later writes are skipped.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velorin {

class FrameWriter;
// With --profile: the write of this frame runs inside the frame's "encoding" pass, not behind the
// next frame, so its cost shows.
void awaitProfiledWrite(FrameWriter& writer);

class FrameWriter {
public:
    using Write = std::function<bool(std::string& error)>;

    explicit FrameWriter(std::size_t frameBytes);
    ~FrameWriter();
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // The buffer for the next frame, once no write of it is pending.
    uint8_t* nextBuffer();
    // Hands the buffer of the last nextBuffer to the writing thread.
    void submit(Write write);
    // Waits until every submitted write has run.
    void drain();
    // True once a write failed; `error` of finish says why.
    bool failed();
    // drain, then the first failure: false with its message.
    bool finish(std::string& error);

private:
    void run();

    std::vector<uint8_t> buffers_[2];
    int next_ = 0;
    Write pending_[2];
    bool busy_[2] = {false, false};
    int queueFront_ = 0;  // buffer whose write runs next
    int queued_ = 0;
    bool stopping_ = false;
    std::string error_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
};

}  // namespace velorin
