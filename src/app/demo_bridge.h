#pragma once

struct RenderDevice;
struct Window;

// The driver's ties to the demo library: the device on the window's context and the loading
// screen drawn into that window.
RenderDevice* createRenderDevice();
void prepareLoadingScreen(RenderDevice& device, Window& window, int width, int height);
void finishLoadingScreen();
