/*
 * Derives window size and quality ratio from the setup choices; rendering keeps the chosen
 * resolution even in full screen.
 */
#include "render/window_config.h"

namespace velorin {

void fillWindowConfig(WindowConfig& config, const WindowChoices& choices) {
    config.renderWidth = choices.width;
    config.renderHeight = choices.height;
    config.fullscreen = choices.fullscreen;
    config.windowWidth = choices.fullscreen ? choices.monitorWidth : config.renderWidth;
    config.windowHeight = choices.fullscreen ? choices.monitorHeight : config.renderHeight;
    const int g = choices.graphicsIndex;
    // Up/down comes to 1/2 for index 0, 1/1 for 1 and 2/1 for 2.
    config.qualityUp = g < 2 ? 1 : 1 << (g - 1);
    config.qualityDown = g > 0 ? 1 : 1 << (1 - g);
    config.stereoMode = choices.stereoIndex;
}

}  // namespace velorin
