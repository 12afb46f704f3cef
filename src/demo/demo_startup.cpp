/*
 * Brings a program from a filled configuration to a loaded Demo, returning at the first failure
 * with its kind in the result. Each piece rests on the one before: the device needs the current
 * context, the loading screen needs the device, and the Demo keeps a pointer to the device. The
 * result's device and demo are set together at the very end, so a caller can test demo alone.
 */
#include "demo/demo_startup.h"

#include <new>

#include "demo/demo.h"
#include "platform/runtime.h"
#include "render/render_device.h"
#include "render/window_config.h"

namespace velorin {

Startup startDemo(WindowConfig& config, const char* assetRoot, const StartupPieces& pieces) {
    Startup out;
    const char* reason = "";
    if (!pieces.openContext(pieces.context, config, &reason)) {
        out.failure = StartupFailure::NoContext;
        // A context that fails without giving a reason still yields a printable string, so detail
        // is not null.
        out.detail = reason ? reason : "";
        return out;
    }
    // Zeroed heap blocks, never released: the process ends right after the demo.
    void* deviceStorage = memAllocZeroed(1, sizeof(RenderDevice));
    if (!deviceStorage) {
        out.failure = StartupFailure::OutOfMemory;
        return out;
    }
    RenderDevice* device = new (deviceStorage) RenderDevice();
    const char* missing = nullptr;
    if (!device->init(pieces.lookup, &missing)) {
        out.failure = StartupFailure::MissingEntryPoint;
        out.detail = missing ? missing : "";
        return out;
    }
    LoadingScreen::init(*device, pieces.pump, pieces.present, config.windowWidth, config.windowHeight);
    if (pieces.beforeLoad) pieces.beforeLoad(pieces.context);
    void* demoStorage = memAllocZeroed(1, sizeof(Demo));
    if (!demoStorage) {
        out.failure = StartupFailure::OutOfMemory;
        return out;
    }
    Demo* demo = new (demoStorage) Demo(*device);
    // Advances the loading screen after each unit of work, so it has to run between
    // LoadingScreen::init and finish.
    demo->load(config, assetRoot);
    LoadingScreen::finish();
    out.device = device;
    out.demo = demo;
    return out;
}

}  // namespace velorin
