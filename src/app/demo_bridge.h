#pragma once

#include "demo/demo_startup.h"
#include "platform/gl_lookup.h"

namespace velorin {

struct Settings;
struct Window;

// The driver's platform pieces for the shared start-up (demo/demo_startup.h): the demo window
// opened on the chosen monitor gives the context, the loading screen pumps its messages and swaps
// it, and the music is opened before loading.
struct DriverWindow {
    Window* window = nullptr;
    const Settings* settings = nullptr;
};
StartupPieces driverStartupPieces(DriverWindow& window, GlProcLookup lookup = lookupGlProc);

// Ends the process through fatalError when the driver lacks an OpenGL entry point, naming it;
// returns otherwise (an allocation failure leaves the driver to end quietly).
void endOnMissingEntryPoint(const Startup& startup);

}  // namespace velorin
