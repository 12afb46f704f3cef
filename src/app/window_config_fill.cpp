/*
 * Copies the dialog's settings into a WindowChoices and hands it to the fillWindowConfig overload
 * for choices; the argument type selects that overload, so this is not recursion.
 */
#include "app/window_config_fill.h"

#include "platform/settings.h"

namespace velorin {

void fillWindowConfig(WindowConfig& config, const Settings& settings) {
    WindowChoices choices;
    choices.width = settings.width;
    choices.height = settings.height;
    choices.fullscreen = settings.fullscreen;
    choices.monitorWidth = settings.monitorWidth;
    choices.monitorHeight = settings.monitorHeight;
    choices.graphicsIndex = settings.graphicsIndex;
    choices.stereoIndex = settings.stereoIndex;
    fillWindowConfig(config, choices);
}

}  // namespace velorin
