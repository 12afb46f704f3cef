#pragma once

#include "platform/gl_lookup.h"

namespace velorin {

struct RenderDevice;
struct Window;

// The driver's ties to the demo library: the device on the window's context and the loading
// screen drawn into that window.

// Allocates, zeroes, constructs and initialises the device, looking the OpenGL entry points up
// through `lookup`. A missing OpenGL entry point ends the
// process through fatalError, naming it; null only when the allocation fails. Never released: the
// process ends right after the driver.
RenderDevice* createRenderDevice(GlProcLookup lookup = lookupGlProc);
void prepareLoadingScreen(RenderDevice& device, Window& window, int width, int height);
void finishLoadingScreen();

}  // namespace velorin
