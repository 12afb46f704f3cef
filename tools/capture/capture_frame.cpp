/*
 * Brings the demo to one time, draws and times that frame, and copies its pixels out before the
 * swap.
 */
#include "capture_frame.h"

#include <chrono>

#include "demo/demo.h"
#include "platform/offscreen_context.h"
#include "render/diagnostics/readback.h"
#include "render/frame_pass.h"
#include "render/window_config.h"
#include "timeline/clock.h"

namespace velorin {

double renderFrameAt(Demo& demo, const WindowConfig& config, int32_t t, int32_t& replayedShots, uint8_t* pixels) {
    // Earlier shots' updates leave state (shared materials) that later shots read.
    const int32_t shotIndex = demo.timeline.shotIndexAt(t);
    demo.replayShotUpdates(replayedShots, shotIndex);
    // Never lowered, so shots already replayed are not replayed again.
    if (shotIndex > replayedShots) replayedShots = shotIndex;

    Clock clock;
    clock.now = t;
    clock.elapsed = t;
    const auto start = std::chrono::steady_clock::now();
    demo.frame(clock);
    // Waits for the GPU inside the timed span; the read-back below stays outside it.
    finishGpuWork();
    const double renderMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    {
        const PassScope scope(FramePass::ReadBack);
        readBackBufferRgba8(config.windowWidth, config.windowHeight, pixels);
    }
    // Swapping comes last because it leaves the back buffer's contents undefined.
    swapOffscreenContext();
    return renderMs;
}

}  // namespace velorin
