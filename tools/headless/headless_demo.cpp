#include "headless_demo.h"

#include "asset_root.h"
#include "demo/demo_startup.h"
#include "demo/static_init.h"
#include "platform/events.h"
#include "platform/gl_lookup.h"
#include "platform/offscreen_context.h"
#include "render/diagnostics/gl_error_log.h"
#include "render/diagnostics/gl_inspect.h"
#include "render/window_config.h"

namespace velorin {

namespace {

// The tools' context: offscreen, of the chosen profile (`context` is the HeadlessChoices), with its
// error log on. Every frame must come out of a clean GL error log: an error is a draw that did not
// happen as written, even where the picture hides it.
bool openCheckedOffscreenContext(void* context, const WindowConfig& config, const char** error) {
    const HeadlessChoices& choices = *static_cast<const HeadlessChoices*>(context);
    const char* contextError = "";
    const GlProfile profile = choices.coreProfile ? GlProfile::Core : GlProfile::Compatibility;
    if (!openOffscreenContext(config.windowWidth, config.windowHeight, &contextError, profile)) {
        static std::string reason;
        reason = std::string("no offscreen OpenGL context: ") + contextError;
        *error = reason.c_str();
        return false;
    }
    // A driver may hand out a compatibility context for a core request: that would check nothing.
    constexpr unsigned kContextProfileMask = 0x9126, kContextCoreProfileBit = 0x1;
    if (choices.coreProfile && (glIntegerState(kContextProfileMask) & kContextCoreProfileBit) == 0) {
        *error = "the driver gave no core-profile OpenGL context";
        return false;
    }
    if (!startGlErrorLog(lookupGlProc)) {
        *error = "the OpenGL context offers no debug output to check its errors with";
        return false;
    }
    return true;
}

}  // namespace

bool loadHeadlessDemo(const HeadlessChoices& choices, const AssetRoot& assets, LoadingScreen::StepObserver observer,
                      HeadlessDemo& out, std::string& error) {
    runStaticInitializers();
    WindowChoices window;
    window.width = choices.width;
    window.height = choices.height;
    window.graphicsIndex = choices.graphicsIndex;
    window.stereoIndex = choices.stereo ? 1 : 0;
    fillWindowConfig(out.config, window);

    StartupPieces pieces;
    pieces.context = const_cast<HeadlessChoices*>(&choices);
    pieces.openContext = openCheckedOffscreenContext;
    pieces.lookup = lookupGlProc;
    pieces.pump = pumpMessages;
    pieces.present = swapOffscreenContext;
    LoadingScreen::setStepObserver(observer);
    const Startup startup = startDemo(out.config, assets.folder().c_str(), pieces);
    switch (startup.failure) {
    case StartupFailure::None:
        break;
    case StartupFailure::NoContext:
        error = startup.detail;
        return false;
    case StartupFailure::OutOfMemory:
        error = "out of memory while starting the demo";
        return false;
    case StartupFailure::MissingEntryPoint:
        error = std::string("the OpenGL context lacks the entry point ") + startup.detail;
        return false;
    }
    out.device = startup.device;
    out.demo = startup.demo;
    return true;
}

}  // namespace velorin
