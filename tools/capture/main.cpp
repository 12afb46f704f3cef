// velorin-capture: plays the real demo headlessly and writes what the window would show at chosen
// demo times, or a fixed-rate sequence as video and/or PNG files, plus an optional timing report.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "asset_check.h"
#include "asset_root.h"
#include "capture_assets.h"
#include "capture_checks.h"
#include "capture_frame.h"
#include "capture_jobs.h"
#include "capture_join.h"
#include "capture_options.h"
#include "capture_output.h"
#include "capture_progress.h"
#include "capture_report.h"
#include "capture_video.h"
#include "demo/asset_path.h"
#include "demo/demo.h"
#include "frame_writer.h"
#include "headless_demo.h"
#include "platform/runtime.h"
#include "render/diagnostics/gl_error_log.h"
#include "render/diagnostics/pass_profile.h"
#include "stop_signals.h"

namespace velorin {

namespace {

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point gLastStep;
std::vector<double> gStepMs;
CaptureProgress* gProgress = nullptr;
bool gProfileLoad = false;

double millisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

void timeStep(int step) {
    // The context exists from the first step on; what loading uploads comes later.
    if (step == 1 && gProfileLoad) {
        startPassProfile();
        beginProfiledFrame();
    }
    gStepMs.push_back(millisecondsSince(gLastStep));
    gLastStep = SteadyClock::now();
    gProgress->loadingStep(step, LoadingScreen::kStepCount);
}

[[noreturn]] void fail(int code, const std::string& message) {
    std::fprintf(stderr, "velorin-capture: %s\n", message.c_str());
    std::fflush(stderr);
    exitProcess(code);
}

void printSummary(const CaptureOptions& options, const CaptureProgress& progress, const WindowConfig& config,
                  std::size_t frameCount) {
    const std::string where = !options.sequence()         ? options.outDir
                              : options.videoPath.empty() ? options.framesDir
                                                          : options.videoPath;
    if (progress.json()) {
        printJsonEvent(Json{{"event", "done"},
                            {"frames", frameCount},
                            {"width", config.windowWidth},
                            {"height", config.windowHeight},
                            {"output", where}});
    } else if (!progress.quiet()) {
        std::printf("velorin-capture: %zu frame(s) of %dx%d%s written to %s\n", frameCount, config.windowWidth,
                    config.windowHeight, options.sequence() ? (" at " + options.rate.text() + " fps").c_str() : "",
                    where.c_str());
    }
    std::fflush(stdout);
}

}  // namespace

}  // namespace velorin

using namespace velorin;

int main(int argc, char** argv) {
    initExitHandlerTable();
    cli::installStopSignals("velorin-capture");
    CaptureOptions options;
    const cli::ParseResult parsed = parseCaptureOptions(argc - 1, argv + 1, options);
    if (parsed.status != cli::Parsed::Run) exitProcess(cli::finish("velorin-capture", parsed));

    // Every refusal comes before the demo loads. A join loads nothing and reads only the soundtrack.
    std::string error;
    const bool joining = !options.joinChunks.empty();
    AssetRoot assets;
    // A refusal is one line; --check lists every picture that would not load.
    if ((!joining || options.audio) && !assets.locate(options.assetsDir, error))
        fail(cli::kExitUsage, options.checkOnly ? error : error.substr(0, error.find('\n')));
    if (!checkCaptureOutputs(options, error)) fail(cli::kExitUsage, error);
    if (!checkOutputsOutsideAssets(options, assets.folder(), error)) fail(cli::kExitUsage, error);
    const std::string soundtrack = assets.file(kMusicFile);
    if (!checkSoundtrack(options, soundtrack, error)) fail(cli::kExitUsage, error);
    // A batch scheduler checks a request this way before it queues hours of work on it.
    if (options.checkOnly) {
        const int pictures = !joining || options.audio ? static_cast<int>(demoPictureFiles().size()) : -1;
        if (options.progress != ProgressMode::Quiet && options.progress != ProgressMode::Json)
            std::printf("velorin-capture: %s\n", acceptedCheckText(options, pictures).c_str());
        std::fflush(stdout);
        exitProcess(0);
    }
    if (!createCaptureFolders(options, error)) fail(1, error);
    if (joining) {
        const int code = joinChunks(options, soundtrack);
        std::fflush(stdout);  // the summary, when stdout is a file (a batch job's log) and fully buffered
        exitProcess(code);
    }

    CaptureProgress progress(options.progress);
    gProgress = &progress;
    const std::string padding = paddingNote(options);
    if (!padding.empty() && !progress.quiet() && !options.chunkWorker)
        std::fprintf(stderr, "velorin-capture: %s\n", padding.c_str());
    if (options.jobs != 1 && !options.chunkWorker) {
        const int code = runCaptureJobs(options, assets.folder(), soundtrack, progress);
        if (code >= 0) exitProcess(code);
    }

    const HeadlessChoices choices{options.width, options.height, options.graphicsIndex, options.stereo,
                                  options.glProfile == 1};
    HeadlessDemo headless;
    const SteadyClock::time_point loadStart = SteadyClock::now();
    gLastStep = loadStart;
    gProfileLoad = options.profile;
    if (options.sharedTextures >= 0) takeSharedTextureSets(options.sharedTextures);
    if (!loadHeadlessDemo(choices, assets, timeStep, headless, error)) fail(1, error);
    LoadReport load;
    load.totalMs = millisecondsSince(loadStart);
    load.stepMs = gStepMs;
    load.textures = headless.demo->textureSetLoader.loadTimes();
    load.profiled = options.profile;
    if (options.profile) endProfiledFrame(load.profile);
    if (options.chunkWorker) exitProcess(runChunkWorker(*headless.demo, headless.config, options, progress));
    // No returnLargeFreedBlocksToSystem here, unlike the demo's driver after its loading: the
    // capture keeps the C library's heap policy. The GL driver bins each frame's commands into
    // 64 KiB blocks and frees them once the frame is drawn; handing them back to the system and
    // faulting them in again costs every frame page faults and TLB shoot-downs that interrupt the
    // rasteriser threads (about 8% of the frame rate at 640x360 Low). Kept in the heap, the same
    // blocks serve the next frame, and the resident peak of a capture across the whole demo is the
    // same either way.
    const WindowConfig& config = headless.config;

    std::vector<CaptureFrame> frames;
    int exitCode = 0;

    const SteadyClock::time_point captureStart = SteadyClock::now();
    if (options.sequence()) {
        exitCode = captureSequence(*headless.demo, config, options, soundtrack, progress, frames);
    } else {
        FrameWriter writer(static_cast<std::size_t>(config.windowWidth) * config.windowHeight * 4);
        DemoSeek seek;
        progress.startFrames(static_cast<int>(options.times.size()));
        const cli::DeferredStop stopBetweenFrames;  // a signal ends the list after the frame in flight
        for (int32_t t : options.times) {
            if (cli::stopRequested()) break;
            uint8_t* pixels = writer.nextBuffer();
            if (writer.failed()) break;
            if (options.profile) beginProfiledFrame();
            const double renderMs = renderFrameAt(*headless.demo, config, t, seek, pixels);
            const std::string name = frameFileName(t);
            writer.submit([path = options.outDir + "/" + name, &config, pixels](std::string& why) {
                return writeFramePng(path, config.windowWidth, config.windowHeight, pixels, why);
            });
            frames.push_back(CaptureFrame{t, renderMs, name, {}});
            if (options.profile) {
                awaitProfiledWrite(writer);
                endProfiledFrame(frames.back().profile);
            }
            progress.frameDone(static_cast<int>(frames.size()), t);
        }
        if (!writer.finish(error)) fail(1, error);
        progress.endFrames();
        if (cli::stopRequested()) {
            std::fprintf(stderr, "velorin-capture: interrupted after %zu of %zu frames\n", frames.size(),
                         options.times.size());
            exitCode = cli::exitCodeForSignal(cli::stopSignal());
        }
    }
    const double captureMs = millisecondsSince(captureStart);
    if (!options.reportPath.empty() &&
        !writeFileAtomically(options.reportPath, captureReportJson(options, load, frames, captureMs), error))
        fail(1, error);
    if (exitCode == 0) printSummary(options, progress, config, frames.size());
    if (options.profile && !progress.quiet()) std::fprintf(stderr, "%s", profileSummaryText(frames).c_str());
    std::fflush(stdout);
    if (glErrorCount() > 0)
        fail(1,
             std::to_string(glErrorCount()) + " OpenGL error(s) while loading and capturing:\n" + describeGlErrors());
    exitProcess(exitCode);
}
