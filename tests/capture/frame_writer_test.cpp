// The capture's frame writer: frames rendered into one buffer while the other is written out reach
// the output whole, in order and unchanged; a failed write stops the rest and is reported.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "frame_writer.h"

namespace velorin {

namespace {

constexpr std::size_t kFrameBytes = 4096;

uint8_t frameByte(int frame, std::size_t i) { return static_cast<uint8_t>(frame * 31 + i * 7); }

}  // namespace

TEST(FrameWriter, SlowWritesGetEveryFrameWholeAndInOrder) {
    std::vector<std::vector<uint8_t>> written;
    {
        FrameWriter writer(kFrameBytes);
        for (int frame = 0; frame < 12; ++frame) {
            uint8_t* pixels = writer.nextBuffer();
            // Rendering: fills the buffer while the previous frame may still be written.
            for (std::size_t i = 0; i < kFrameBytes; ++i) pixels[i] = frameByte(frame, i);
            writer.submit([&written, pixels](std::string&) {
                // A slow encoder: if the buffer were handed out again too early, the next frame's
                // bytes would show up here.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                written.emplace_back(pixels, pixels + kFrameBytes);
                return true;
            });
        }
        std::string error;
        EXPECT_TRUE(writer.finish(error)) << error;
    }
    ASSERT_EQ(written.size(), 12u);
    for (int frame = 0; frame < 12; ++frame) {
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < kFrameBytes; ++i) wrong += written[frame][i] != frameByte(frame, i);
        EXPECT_EQ(wrong, 0u) << "frame " << frame;
    }
}

TEST(FrameWriter, AFailedWriteSkipsTheRestAndIsReported) {
    FrameWriter writer(kFrameBytes);
    int calls = 0;
    for (int frame = 0; frame < 5; ++frame) {
        writer.nextBuffer();
        if (writer.failed()) break;
        writer.submit([&calls, frame](std::string& why) {
            ++calls;
            if (frame < 2) return true;
            why = "disk full";
            return false;
        });
        writer.drain();
    }
    std::string error;
    EXPECT_FALSE(writer.finish(error));
    EXPECT_EQ(error, "disk full");
    EXPECT_EQ(calls, 3);
}

}  // namespace velorin
