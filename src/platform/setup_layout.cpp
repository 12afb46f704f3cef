/*
 * Works out the setup dialog's data without calling the toolkit. The screen height yields the
 * resolution list, the DPI yields the control rectangles, and a confirmed choice is turned into
 * the render size and monitor stored in Settings. The dialog must pass confirmSettings the same
 * list it displayed, because the choice arrives as an index into it.
 */
#include "platform/setup_layout.h"

#include "platform/settings.h"
#include "platform/setup_dialog.h"

namespace velorin {

Settings* gSettings = nullptr;
int gResolutionHeights[5] = {};
int gResolutionCount = 0;

const char* const kGraphicsNames[3] = {"Low", "Medium", "High"};
const char* const kStereoNames[2] = {"Disabled", "3D Anaglyph"};

namespace {

const ResolutionEntry kResolutionCandidates[] = {
    {"480p", 480},
    {"720p", 720},
    {"1080p", 1080},
    {"1440p", 1440},
};

}  // namespace

ResolutionList buildResolutionList(int screenHeight) {
    ResolutionList list;
    // A 1080-line screen gets 480p, 720p and Native; 1080p is dropped because the comparison is
    // strict. Four candidates plus Native just fill the five entries.
    for (const ResolutionEntry& candidate : kResolutionCandidates)
        if (candidate.height < screenHeight) list.entries[list.count++] = candidate;
    list.entries[list.count++] = {"Native", screenHeight};
    return list;
}

ResolutionList offerResolutions(int screenHeight, const char* names[kMaxResolutionEntries]) {
    const ResolutionList list = buildResolutionList(screenHeight);
    gResolutionCount = list.count;
    for (int i = 0; i < list.count; ++i) {
        // The names are string literals, so these pointers stay valid after the list is gone.
        names[i] = list.entries[i].name;
        gResolutionHeights[i] = list.entries[i].height;
    }
    return list;
}

SetupLayout layoutSetupDialog(int dpi) {
    SetupLayout layout;
    layout.clientWidth = scaleForDpi(400, dpi);
    layout.clientHeight = scaleForDpi(200, dpi);

    static const char* const kLabels[3] = {"Resolution:", "Graphics:", "Stereo rendering:"};
    static const int kRowY[3] = {30, 60, 90};
    // The label nudge and the list gap are added after scaling and stay unscaled.
    const int listX = scaleForDpi(30, dpi) + scaleForDpi(150, dpi) + 25;
    // Braced initialisers evaluate left to right, one control after another, so the ids come out
    // as 1 to 8 and must match SetupControlId.
    int id = 0;
    // clang-format off
    for (int row = 0; row < 3; ++row) {
        // At 96 DPI the second row has its label at x 30, y 65 and its list at x 205, y 60.
        layout.controls[row * 2] = {ControlKind::Label, kLabels[row], ++id, scaleForDpi(30, dpi),
                                    scaleForDpi(kRowY[row], dpi) + 5, scaleForDpi(150, dpi), scaleForDpi(130, dpi)};
        layout.controls[row * 2 + 1] = {ControlKind::List, nullptr, ++id, listX, scaleForDpi(kRowY[row], dpi),
                                        scaleForDpi(150, dpi), scaleForDpi(130, dpi)};
    }
    layout.controls[6] = {ControlKind::CheckBox, "Fullscreen", ++id, scaleForDpi(185, dpi), scaleForDpi(120, dpi),
                          scaleForDpi(110, dpi), scaleForDpi(28, dpi)};
    layout.controls[7] = {ControlKind::Button, "Test", ++id, scaleForDpi(120, dpi), scaleForDpi(150, dpi),
                          scaleForDpi(150, dpi), scaleForDpi(28, dpi)};
    // clang-format on
    return layout;
}

// A 400 x 200 client area on a 1920 x 1080 desktop lands at 760, 440; one larger than the desktop
// gets negative coordinates.
void centreDialog(int desktopWidth, int desktopHeight, int clientWidth, int clientHeight, int* left, int* top) {
    *left = (desktopWidth - clientWidth) / 2;
    *top = (desktopHeight - clientHeight) / 2;
}

void confirmSettings(Settings& settings, const SetupChoice& choice, const ResolutionList& resolutions) {
    settings.graphicsIndex = choice.graphicsIndex;
    settings.stereoIndex = choice.stereoIndex;
    settings.confirmed = true;
    settings.fullscreen = choice.fullscreenChecked;
    settings.monitorLeft = choice.monitorLeft;
    settings.monitorTop = choice.monitorTop;
    settings.monitorWidth = choice.monitorWidth;
    settings.monitorHeight = choice.monitorHeight;
    // A list always has a selection; should the toolkit report none, "Native" (the last) stands in.
    int index = choice.resolutionIndex;
    if (index < 0 || index >= resolutions.count) index = resolutions.count - 1;
    settings.height = resolutions.entries[index].height;
    // Multiplying first keeps the ratio in integers: 720 lines on a 2560 x 1440 primary give 2560
    // * 720 / 1440 = 1280. Without a primary height the image is square.
    settings.width =
        choice.primaryHeight > 0 ? choice.primaryWidth * settings.height / choice.primaryHeight : settings.height;
}

}  // namespace velorin
