#include "platform/demo_bridge.h"

#include "platform/runtime.h"

#include <new>

#if __has_include("render/render_device.h")
#include "render/render_device.h"

RenderDevice* createRenderDevice() {
    void* storage = memAllocZeroed(1, sizeof(RenderDevice));
    if (!storage) return nullptr;
    RenderDevice* device = new (storage) RenderDevice();
    return device->init() ? device : nullptr;
}
#else
// Until the device exists the demo draws through the render layer's helpers only; a placeholder
// object stands in for the handle the Demo keeps.
struct RenderDevice {
    int unused;
};

RenderDevice* createRenderDevice() {
    static RenderDevice placeholder{};
    return &placeholder;
}
#endif

#if __has_include("demo/loading_screen.h")
#include "demo/loading_screen.h"

void prepareLoadingScreen(RenderDevice& device, Window& window, int width, int height) {
    LoadingScreen::init(device, window, width, height);
}
void finishLoadingScreen() { LoadingScreen::finish(); }
#else
void prepareLoadingScreen(RenderDevice&, Window&, int, int) {}
void finishLoadingScreen() {}
#endif
