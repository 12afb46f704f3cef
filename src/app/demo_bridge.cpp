#include "app/demo_bridge.h"

#include "demo/loading_screen.h"
#include "platform/events.h"
#include "platform/gl_lookup.h"
#include "platform/runtime.h"
#include "platform/window.h"
#include "render/render_device.h"

#include <new>

namespace {

// The loading screen presents through a plain function; the driver has exactly one window.
Window* gLoadingWindow = nullptr;

void presentLoadingWindow() {
    if (gLoadingWindow) gLoadingWindow->swapBuffers();
}

}  // namespace

RenderDevice* createRenderDevice() {
    void* storage = memAllocZeroed(1, sizeof(RenderDevice));
    if (!storage) return nullptr;
    RenderDevice* device = new (storage) RenderDevice();
    return device->init(lookupGlProc) ? device : nullptr;
}

void prepareLoadingScreen(RenderDevice& device, Window& window, int width, int height) {
    gLoadingWindow = &window;
    LoadingScreen::init(device, pumpMessages, presentLoadingWindow, width, height);
}

void finishLoadingScreen() { LoadingScreen::finish(); }
