// velorin-capture: plays the real demo headlessly and writes what the window would show at chosen
// demo times, plus an optional timing report.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "capture_frame.h"
#include "platform/gl_lookup.h"
#include "capture_options.h"
#include "capture_output.h"
#include "capture_report.h"
#include "capture_video.h"
#include "demo/demo.h"
#include "demo/loading_screen.h"
#include "demo/static_init.h"
#include "platform/events.h"
#include "platform/offscreen_context.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "app/window_config_fill.h"
#include "render/diagnostics/readback.h"
#include "render/render_device.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point gLastStep;
std::vector<double> gStepMs;
bool gShowLoading = false;

double millisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

void timeStep(int step) {
    gStepMs.push_back(millisecondsSince(gLastStep));
    gLastStep = SteadyClock::now();
    if (gShowLoading) showLoadingStep(step);
}

[[noreturn]] void fail(int code, const std::string& message) {
    std::fprintf(stderr, "velorin-capture: %s\n", message.c_str());
    std::fflush(stderr);
    exitProcess(code);
}

}  // namespace

int main(int argc, char** argv) {
    initExitHandlerTable();
    CaptureOptions options;
    std::string error;
    if (!parseCaptureOptions(argc - 1, argv + 1, options, error)) fail(2, error);
    if (options.sequence() ? !checkSequenceOutputs(options, error) : !prepareOutputDirectory(options.outDir, error))
        fail(2, error);
    gShowLoading = options.sequence();
    if (!options.reportPath.empty() && !reportLocationWritable(options.reportPath, error)) fail(2, error);

    runStaticInitializers();
    // The choices the setup dialog would have made, windowed at the chosen size.
    Settings settings;
    settings.confirmed = true;
    settings.width = options.width;
    settings.height = options.height;
    settings.graphicsIndex = options.graphicsIndex;
    settings.stereoIndex = options.stereo ? 1 : 0;
    WindowConfig config;
    fillWindowConfig(config, settings);

    const char* contextError = "";
    if (!openOffscreenContext(config.windowWidth, config.windowHeight, &contextError))
        fail(1, std::string("no offscreen OpenGL context: ") + contextError);
    auto* device = new RenderDevice();
    const char* missing = nullptr;
    if (!device->init(lookupGlProc, &missing))
        fail(1, std::string("the OpenGL context lacks the entry point ") + missing);

    LoadingScreen::init(*device, pumpMessages, swapOffscreenContext, config.windowWidth, config.windowHeight);
    LoadingScreen::setStepObserver(timeStep);
    std::vector<CaptureFrame> frames;
    double loadMs = 0.0;
    double captureMs = 0.0;
    int exitCode = 0;
    {
        Demo demo(*device);
        const SteadyClock::time_point loadStart = SteadyClock::now();
        gLastStep = loadStart;
        demo.load(config);
        loadMs = millisecondsSince(loadStart);
        LoadingScreen::finish();

        const SteadyClock::time_point captureStart = SteadyClock::now();
        if (options.sequence()) {
            exitCode = captureSequence(demo, config, options, frames);
        } else {
            std::vector<uint8_t> pixels(static_cast<std::size_t>(config.windowWidth) * config.windowHeight * 4);
            int32_t replayed = 0;
            for (int32_t t : options.times) {
                const double renderMs = renderFrameAt(demo, config, t, replayed, pixels.data());
                const std::string name = frameFileName(t);
                const std::string path = options.outDir + "/" + name;
                if (!writeFramePng(path, config.windowWidth, config.windowHeight, pixels.data(), error))
                    fail(1, error);
                frames.push_back(CaptureFrame{t, renderMs, name});
            }
        }
        captureMs = millisecondsSince(captureStart);
    }
    if (!options.reportPath.empty() &&
        !writeFileAtomically(options.reportPath, captureReportJson(options, gStepMs, loadMs, frames, captureMs), error))
        fail(1, error);
    if (options.sequence()) {
        if (exitCode == 0)
            std::printf("velorin-capture: %zu frame(s) of %dx%d at %d fps written to %s\n", frames.size(),
                        config.windowWidth, config.windowHeight, options.fps,
                        (options.videoPath.empty() ? options.framesDir : options.videoPath).c_str());
    } else {
        std::printf("velorin-capture: %zu frame(s) of %dx%d written to %s\n", frames.size(), config.windowWidth,
                    config.windowHeight, options.outDir.c_str());
    }
    std::fflush(stdout);
    exitProcess(exitCode);
}
