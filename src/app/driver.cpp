/*
 * Runs the application from the setup dialog to the end of the main loop: confirmed settings
 * become a window configuration, startDemo turns that into a loaded Demo, and the loop then drives
 * it through plain function pointers. The window, the clock and the loop's target live on
 * runDriver's stack, so the pointers handed out stay valid until it returns. The configuration is
 * filled only once the settings are confirmed, since closing the dialog without that ends the run.
 */
#include "app/driver.h"

#include "app/demo_bridge.h"
#include "app/main_loop.h"
#include "app/window_config_fill.h"
#include "demo/asset_path.h"
#include "demo/demo.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/music_player.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/setup_dialog.h"
#include "platform/window.h"

#include <new>

#ifdef __EMSCRIPTEN__
#include "app/web/page_driver.h"
#endif

namespace velorin {

namespace {

// The loop's untyped context: drawFrame and present cast it back, while pumpForLoop and readClock
// ignore it.
struct LoopTarget {
    Demo* demo;
    Window* window;
};

bool pumpForLoop(void*) { return pumpMessages(); }
int32_t readClock(void*) { return currentTimeMs(); }
void drawFrame(void* context, Clock clock) { static_cast<LoopTarget*>(context)->demo->frame(clock); }
void present(void* context) { static_cast<LoopTarget*>(context)->window->swapBuffers(); }

}  // namespace

int runDriver() {
    WindowConfig config;

    // Never released: the process ends right after the driver returns.
    void* settingsStorage = memAllocZeroed(1, sizeof(Settings));
    if (!settingsStorage) return 0;
    Settings* settings = new (settingsStorage) Settings();
    gSettings = settings;
    runSetupDialog(*settings);
    if (!settings->confirmed) return 0;

    fillWindowConfig(config, *settings);
    Clock clock;

    // The window, device, loading screen, music and loading; the loop starts right after.
    Window window;
    DriverWindow target{&window, settings};
#ifdef __EMSCRIPTEN__
    // Has to come before startDemo, because the steps it reports are drawn during loading.
    reportLoadingStepsToPage();
#endif
    const Startup startup = startDemo(config, kDemoAssetFolder, driverStartupPieces(target));
    endOnMissingEntryPoint(startup);
    // Null after the failures that do not end the process, such as no context: the loop is skipped
    // and the driver still returns 0.
    if (startup.demo) {
        returnLargeFreedBlocksToSystem();

#ifdef __EMSCRIPTEN__
        if (drawPageShots(*startup.demo, window)) {
            window.destroy();
            return 0;
        }
#endif

        // Clock and music start together, so loading time never shifts picture against sound.
        clock.startAt(currentTimeMs());
        MusicPlayer::play();
#ifdef __EMSCRIPTEN__
        tellPagePlayingStarts();
#endif

        LoopTarget loop{startup.demo, &window};
        MainLoopCalls calls;
        calls.context = &loop;
        calls.pump = pumpForLoop;
        calls.now = readClock;
        calls.frame = drawFrame;
        calls.swap = present;
        runMainLoop(clock, calls);
    }
    window.destroy();
    return 0;
}

}  // namespace velorin
