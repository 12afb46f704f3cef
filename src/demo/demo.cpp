#include "demo/demo.h"

#include "render/readback.h"

Demo::Demo(RenderDevice& renderDevice) : device(&renderDevice) {}

void Demo::load(WindowConfig& windowConfig) { config = &windowConfig; }

void Demo::frame(Clock clock) {
    (void)clock;
    clearColorBuffer(0.0f, 0.0f, 0.0f, 1.0f);
}
