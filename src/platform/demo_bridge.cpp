/*
 * Forwards the driver's calls to the render device and the loading screen, building the device in
 * zeroed heap memory.
 */
#include "platform/demo_bridge.h"

#include "demo/loading_screen.h"
#include "platform/runtime.h"
#include "render/render_device.h"

#include <new>

RenderDevice* createRenderDevice() {
    void* storage = memAllocZeroed(1, sizeof(RenderDevice));
    if (!storage) return nullptr;
    // The allocation only supplies raw bytes, so the constructor is run on them in place before
    // init.
    RenderDevice* device = new (storage) RenderDevice();
    return device->init() ? device : nullptr;
}

void prepareLoadingScreen(RenderDevice& device, Window& window, int width, int height) {
    LoadingScreen::init(device, window, width, height);
}

void finishLoadingScreen() { LoadingScreen::finish(); }
