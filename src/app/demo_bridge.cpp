#include "app/demo_bridge.h"

#include "demo/loading_screen.h"
#include "platform/events.h"
#include "platform/fatal_error.h"
#include "platform/gl_lookup.h"
#include "platform/runtime.h"
#include "platform/window.h"
#include "render/render_device.h"

#include <cstdio>
#include <new>

namespace velorin {

namespace {

// The loading screen presents through a plain function; the driver has exactly one window.
Window* gLoadingWindow = nullptr;

void presentLoadingWindow() {
    if (gLoadingWindow) gLoadingWindow->swapBuffers();
}

}  // namespace

RenderDevice* createRenderDevice(GlProcLookup lookup) {
    void* storage = memAllocZeroed(1, sizeof(RenderDevice));
    if (!storage) return nullptr;
    RenderDevice* device = new (storage) RenderDevice();
    const char* missing = nullptr;
    if (!device->init(lookup, &missing)) {
        // Said out loud and with a failing exit code: ending quietly with 0 would tell a script or
        // a launcher that the demo ran.
        char message[192];
        std::snprintf(message, sizeof message,
                      "The OpenGL driver lacks %s. The demo needs OpenGL 4.6 with the compatibility profile.",
                      missing ? missing : "an entry point");
        fatalError(message);
    }
    return device;
}

void prepareLoadingScreen(RenderDevice& device, Window& window, int width, int height) {
    gLoadingWindow = &window;
    LoadingScreen::init(device, pumpMessages, presentLoadingWindow, width, height);
}

void finishLoadingScreen() { LoadingScreen::finish(); }

}  // namespace velorin
