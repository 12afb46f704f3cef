#pragma once

#include "demo/loading_screen.h"
#include "render/gl_proc.h"

namespace velorin {

class Demo;
struct RenderDevice;
struct WindowConfig;

// The start-up every program that plays the demo shares, in this order: a current OpenGL context,
// the device on it, the loading screen, the program's own work before loading (the driver opens
// the music there), the Demo and its loading, the end of the loading screen. The programs differ
// only in the platform pieces they bring: the demo a window, the tools an offscreen context.
struct StartupPieces {
    void* context = nullptr;  // handed to the two calls below
    // Makes a context of the window's size current; false with a reason in *error.
    bool (*openContext)(void* context, const WindowConfig& config, const char** error) = nullptr;
    // Runs after the loading screen is up and before the Demo is built (may be null).
    void (*beforeLoad)(void* context) = nullptr;
    GlProcLookup lookup = nullptr;
    LoadingScreen::PumpFunction pump = nullptr;
    LoadingScreen::PresentFunction present = nullptr;  // null: nothing to show
};

enum class StartupFailure { None, NoContext, OutOfMemory, MissingEntryPoint };

struct Startup {
    StartupFailure failure = StartupFailure::None;
    // The context's reason (NoContext) or the missing entry point's name (MissingEntryPoint).
    const char* detail = "";
    // Both live until the process ends, like the scenes the Demo holds; null after a failure.
    RenderDevice* device = nullptr;
    Demo* demo = nullptr;
};

// Runs the start-up with `config` filled in and the static initialisers run; the Demo reads its
// files under `assetRoot`, which must outlive the call. On a failure nothing after the failing
// piece has run.
Startup startDemo(WindowConfig& config, const char* assetRoot, const StartupPieces& pieces);

}  // namespace velorin
