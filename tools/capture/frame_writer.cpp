/*
 * Writes frames on a second thread, so that the caller can fill one of two buffers while the other
 * is written. Each frame goes through nextBuffer, filling and submit, in that order. next_ and
 * queueFront_ both flip between 0 and 1, so writes run in the order submitted, and one mutex
 * guards the state the two threads share.
 */
#include "frame_writer.h"

#include "capture_passes.h"

namespace velorin {

void awaitProfiledWrite(FrameWriter& writer) {
    const PassScope encoding(capturePass(CapturePass::Encoding));
    writer.drain();
}

FrameWriter::FrameWriter(std::size_t frameBytes) {
    for (std::vector<uint8_t>& buffer : buffers_) buffer.resize(frameBytes);
    thread_ = std::thread(&FrameWriter::run, this);
}

FrameWriter::~FrameWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

uint8_t* FrameWriter::nextBuffer() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !busy_[next_]; });
    return buffers_[next_].data();
}

void FrameWriter::submit(Write write) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_[next_] = std::move(write);
        busy_[next_] = true;
        ++queued_;
        next_ = 1 - next_;
    }
    changed_.notify_all();
}

void FrameWriter::drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return queued_ == 0; });
}

bool FrameWriter::failed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return !error_.empty();
}

bool FrameWriter::finish(std::string& error) {
    drain();
    std::lock_guard<std::mutex> lock(mutex_);
    error = error_;
    return error_.empty();
}

void FrameWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return queued_ > 0 || stopping_; });
        // Stopping ends the thread only once the queue is empty, so the destructor still sees
        // submitted writes through.
        if (queued_ == 0) return;
        const int buffer = queueFront_;
        Write write = std::move(pending_[buffer]);
        // After the first failure later writes are skipped but still leave the queue, or
        // nextBuffer and drain would wait forever.
        const bool skip = !error_.empty();
        lock.unlock();
        std::string error;
        const bool written = skip || write(error);
        lock.lock();
        if (!written && error_.empty()) error_ = error.empty() ? "a frame could not be written" : error;
        busy_[buffer] = false;
        queueFront_ = 1 - queueFront_;
        // The count drops only after the write, so drain also waits for the one in progress.
        --queued_;
        changed_.notify_all();
    }
}

}  // namespace velorin
