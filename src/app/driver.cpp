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
#ifdef VELORIN_WEB_TICKS
#include "platform/web/web_page.h"

#include <emscripten/emscripten.h>
#endif

namespace velorin {

namespace {

struct LoopTarget {
    Demo* demo;
    Window* window;
};

bool pumpForLoop(void*) { return pumpMessages(); }
int32_t readClock(void*) { return currentTimeMs(); }
void drawFrame(void* context, Clock clock) { static_cast<LoopTarget*>(context)->demo->frame(clock); }
void present(void* context) { static_cast<LoopTarget*>(context)->window->swapBuffers(); }

}  // namespace

#ifndef VELORIN_WEB_TICKS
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
    reportLoadingStepsToPage();
#endif
    const Startup startup = startDemo(config, kDemoAssetFolder, driverStartupPieces(target));
    endOnMissingEntryPoint(startup);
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
#else
// The page calls tick once per animation frame: each call does one piece of what the driver above
// does in sequence (the setup form's answer, one loading step, one shot or one frame) and returns.
namespace {

enum class DriverStage { Setup, Loading, Music, Shots, Playing };

struct TickDriver {
    DriverStage stage = DriverStage::Setup;
    Settings* settings = nullptr;
    WindowConfig config;
    Window window;
    DriverWindow target;
    Startup startup;
    Clock clock;
    DemoSeek seek;
    int shot = 0;
    LoopTarget loop{};
    MainLoopCalls calls;
};

TickDriver* gTicks = nullptr;

[[noreturn]] void endDriver() {
    gTicks->window.destroy();
    velorin_page_ticks_end();
    exitProcess(0);
}

bool tick(TickDriver& d) {
    switch (d.stage) {
        case DriverStage::Setup:
            if (!setupFormAnswered(*d.settings)) return true;
            fillWindowConfig(d.config, *d.settings);
            d.target = DriverWindow{&d.window, d.settings};
            reportLoadingStepsToPage();
            d.startup = beginDemo(d.config, kDemoAssetFolder, driverStartupPieces(d.target));
            endOnMissingEntryPoint(d.startup);
            if (!d.startup.demo) endDriver();
            d.stage = DriverStage::Loading;
            return true;
        case DriverStage::Loading:
            // A quit while loading ends the demo here, between steps, as the loading screen would.
            if (!pumpMessages()) endDriver();
            if (continueDemoLoading(d.startup)) return true;
            returnLargeFreedBlocksToSystem();
            d.stage = DriverStage::Music;
            [[fallthrough]];
        case DriverStage::Music:
            if (velorin_page_music_state() == 0) return true;
            if (velorin_page_shot_count() > 0) {
                d.stage = DriverStage::Shots;
                return true;
            }
            d.clock.startAt(currentTimeMs());
            MusicPlayer::play();
            tellPagePlayingStarts();
            d.loop = LoopTarget{d.startup.demo, &d.window};
            d.calls.context = &d.loop;
            d.calls.pump = pumpForLoop;
            d.calls.now = readClock;
            d.calls.frame = drawFrame;
            d.calls.swap = present;
            d.stage = DriverStage::Playing;
            [[fallthrough]];
        case DriverStage::Playing:
            if (!runMainLoopIteration(d.clock, d.calls)) endDriver();
            return true;
        case DriverStage::Shots:
            if (d.shot >= velorin_page_shot_count()) endDriver();
            d.startup.demo->renderTime(velorin_page_shot_time(d.shot), d.seek);
            velorin_page_shot_drawn(d.shot++);
            return true;
    }
    return false;
}

}  // namespace

int runDriver() {
    void* storage = memAllocZeroed(1, sizeof(TickDriver));
    void* settingsStorage = memAllocZeroed(1, sizeof(Settings));
    if (!storage || !settingsStorage) return 0;
    gTicks = new (storage) TickDriver();
    gTicks->settings = new (settingsStorage) Settings();
    gSettings = gTicks->settings;
    buildSetupDialog(*gTicks->settings);
    velorin_page_run_ticks();
    // main must not return: the runtime lives on for the page's ticks, the last of which exits.
    emscripten_exit_with_live_runtime();
    return 0;
}

}  // namespace velorin

extern "C" EMSCRIPTEN_KEEPALIVE int velorin_tick() { return velorin::tick(*velorin::gTicks) ? 1 : 0; }

namespace velorin {
#endif

}  // namespace velorin
