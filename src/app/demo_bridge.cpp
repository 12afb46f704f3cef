#include "app/demo_bridge.h"

#include "demo/asset_path.h"
#include "platform/events.h"
#include "platform/fatal_error.h"
#include "platform/music_player.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "render/window_config.h"

#include <cstdio>

namespace velorin {

namespace {

// The loading screen presents through a plain function; the driver has exactly one window.
Window* gLoadingWindow = nullptr;

void presentLoadingWindow() {
    if (gLoadingWindow) gLoadingWindow->swapBuffers();
}

bool openDemoWindow(void* context, const WindowConfig& config, const char**) {
    DriverWindow& target = *static_cast<DriverWindow*>(context);
    const Settings& s = *target.settings;
    target.window->create(config.windowWidth, config.windowHeight, s.monitorLeft, s.monitorTop, s.monitorWidth,
                          s.monitorHeight, config.fullscreen);
    gLoadingWindow = target.window;
    return true;
}

void openMusic(void*) { MusicPlayer::init(AssetPath(kDemoAssetFolder, kMusicFile).c_str()); }

}  // namespace

StartupPieces driverStartupPieces(DriverWindow& window, GlProcLookup lookup) {
    StartupPieces pieces;
    pieces.context = &window;
    pieces.openContext = openDemoWindow;
    pieces.beforeLoad = openMusic;
    pieces.lookup = lookup;
    pieces.pump = pumpMessages;
    pieces.present = presentLoadingWindow;
    return pieces;
}

void endOnMissingEntryPoint(const Startup& startup) {
    if (startup.failure != StartupFailure::MissingEntryPoint) return;
    // Said out loud and with a failing exit code: ending quietly with 0 would tell a script or a
    // launcher that the demo ran.
    char message[192];
    std::snprintf(message, sizeof message,
                  "The OpenGL driver lacks %s. The demo needs OpenGL 4.6 with the compatibility profile.",
                  *startup.detail ? startup.detail : "an entry point");
    fatalError(message);
}

}  // namespace velorin
