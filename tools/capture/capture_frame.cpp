#include "capture_frame.h"

#include <chrono>

#include "capture_passes.h"
#include "demo/demo.h"
#include "platform/offscreen_context.h"
#include "render/diagnostics/readback.h"
#include "render/window_config.h"
#include "timeline/clock.h"

namespace velorin {

double renderFrameAt(Demo& demo, const WindowConfig& config, int32_t t, DemoSeek& seek, uint8_t* pixels) {
    // Earlier shots' updates leave state (shared materials) that later shots read; they are not
    // part of the frame's time.
    const Clock clock = demo.seek(t, seek);
    const auto start = std::chrono::steady_clock::now();
    demo.frame(clock);
    finishGpuWork();
    const double renderMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    {
        const PassScope scope(capturePass(CapturePass::ReadBack));
        readBackBufferRgba8(config.windowWidth, config.windowHeight, pixels);
    }
    swapOffscreenContext();
    return renderMs;
}

}  // namespace velorin
