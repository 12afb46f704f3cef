#pragma once

struct RenderDevice;
struct Window;

// The driver's calls into the render device and the loading screen, gathered in one place.

// Allocates, zeroes, constructs and initialises the device. Null when a required OpenGL entry point
// is missing (the demo then ends quietly). Never released: the process ends right after the driver.
RenderDevice* createRenderDevice();

void prepareLoadingScreen(RenderDevice& device, Window& window, int width, int height);
void finishLoadingScreen();
