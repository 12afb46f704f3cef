#include "platform/setup_dialog.h"

#include "platform/settings.h"
#include "platform/setup_layout.h"
#include "platform/web/web_page.h"

namespace velorin {

namespace {

ResolutionList gResolutions;
// buildSetupDialog's result: the form is the page's, so the handle only says that it is shown.
int gFormShown = 0;

}  // namespace

void* buildSetupDialog(Settings& settings) {
    settings.dpi = 96;
    const char* resolutionNames[kMaxResolutionEntries] = {};
    gResolutions = offerResolutions(velorin_page_screen_height(), resolutionNames);
    velorin_page_setup_show(resolutionNames, gResolutions.count, gResolutions.count - 1, kGraphicsNames, 3,
                            kDefaultGraphicsIndex, kStereoNames, 2, kDefaultStereoIndex);
    gFormShown = 1;
    settings.dialog = &gFormShown;
    return settings.dialog;
}

// The form's start button is also the user gesture the browser asks for before it plays sound or
// goes full screen; the page handles both in its click handler.
void runSetupDialog(Settings& settings) {
    if (!buildSetupDialog(settings)) return;
    int picked[4] = {};
    velorin_page_setup_wait(picked);

    SetupChoice choice{};
    choice.resolutionIndex = picked[0];
    choice.graphicsIndex = picked[1];
    choice.stereoIndex = picked[2];
    choice.fullscreenChecked = picked[3] != 0;
    choice.monitorWidth = velorin_page_screen_width();
    choice.monitorHeight = velorin_page_screen_height();
    choice.primaryWidth = choice.monitorWidth;
    choice.primaryHeight = choice.monitorHeight;
    confirmSettings(settings, choice, gResolutions);

    // An explicit size from the page's address (tests compare frames at the capture tool's sizes).
    int width = 0, height = 0;
    if (velorin_page_size_override(&width, &height)) {
        settings.width = width;
        settings.height = height;
    }
}

}  // namespace velorin
