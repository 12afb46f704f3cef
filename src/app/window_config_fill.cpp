/*
 * Turns dialog settings into the sizes, quality factors and stereo mode used for loading and
 * drawing.
 */
#include "app/window_config_fill.h"

#include "platform/settings.h"

namespace velorin {

void fillWindowConfig(WindowConfig& config, const Settings& settings) {
    config.renderWidth = settings.width;
    config.renderHeight = settings.height;
    config.fullscreen = settings.fullscreen;
    config.windowWidth = settings.fullscreen ? settings.monitorWidth : config.renderWidth;
    config.windowHeight = settings.fullscreen ? settings.monitorHeight : config.renderHeight;
    const int g = settings.graphicsIndex;
    // At most one factor exceeds 1: index 0 gives up 1 and down 2, index 1 gives 1 and 1, index 3
    // gives 4 and 1.
    config.qualityUp = g < 2 ? 1 : 1 << (g - 1);
    config.qualityDown = g > 0 ? 1 : 1 << (1 - g);
    config.stereoMode = settings.stereoIndex;
}

}  // namespace velorin
