#include "headless_demo.h"

#include "app/window_config_fill.h"
#include "asset_root.h"
#include "demo/demo.h"
#include "demo/static_init.h"
#include "platform/events.h"
#include "platform/gl_lookup.h"
#include "platform/offscreen_context.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "render/diagnostics/gl_error_log.h"
#include "render/diagnostics/gl_inspect.h"
#include "render/render_device.h"

namespace velorin {

bool loadHeadlessDemo(const HeadlessChoices& choices, AssetRoot& assets, LoadingScreen::StepObserver observer,
                      HeadlessDemo& out, std::string& error) {
    runStaticInitializers();
    Settings settings;
    settings.confirmed = true;
    settings.width = choices.width;
    settings.height = choices.height;
    settings.graphicsIndex = choices.graphicsIndex;
    settings.stereoIndex = choices.stereo ? 1 : 0;
    fillWindowConfig(out.config, settings);

    const char* contextError = "";
    const GlProfile profile = choices.coreProfile ? GlProfile::Core : GlProfile::Compatibility;
    if (!openOffscreenContext(out.config.windowWidth, out.config.windowHeight, &contextError, profile)) {
        error = std::string("no offscreen OpenGL context: ") + contextError;
        return false;
    }
    // A driver may hand out a compatibility context for a core request: that would check nothing.
    constexpr unsigned kContextProfileMask = 0x9126, kContextCoreProfileBit = 0x1;
    if (choices.coreProfile && (glIntegerState(kContextProfileMask) & kContextCoreProfileBit) == 0) {
        error = "the driver gave no core-profile OpenGL context";
        return false;
    }
    // Every frame must come out of a clean GL error log: an error is a draw that did not happen as
    // written, even where the picture hides it.
    if (!startGlErrorLog(lookupGlProc)) {
        error = "the OpenGL context offers no debug output to check its errors with";
        return false;
    }
    out.device = new RenderDevice();
    const char* missing = nullptr;
    if (!out.device->init(lookupGlProc, &missing)) {
        error = std::string("the OpenGL context lacks the entry point ") + (missing ? missing : "(unknown)");
        return false;
    }
    LoadingScreen::init(*out.device, pumpMessages, swapOffscreenContext, out.config.windowWidth,
                        out.config.windowHeight);
    LoadingScreen::setStepObserver(observer);
    if (!assets.enter(error)) return false;
    out.demo = new Demo(*out.device);
    out.demo->load(out.config);
    assets.leave();
    LoadingScreen::finish();
    return true;
}

}  // namespace velorin
