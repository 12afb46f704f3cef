#pragma once

#include "platform/gl_lookup.h"

struct RenderDevice;
struct Window;

// The driver's calls into the render device and the loading screen, gathered in one place.

// Allocates, zeroes, constructs and initialises the device, looking the OpenGL entry points up
// through `lookup`. A missing entry point ends the process through fatalError, naming it; null only
// when the allocation fails. Never released: the process ends right after the driver.
RenderDevice* createRenderDevice(GlProcLookup lookup = lookupGlProc);

void prepareLoadingScreen(RenderDevice& device, Window& window, int width, int height);
void finishLoadingScreen();
