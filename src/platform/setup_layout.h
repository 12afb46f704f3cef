#pragma once

namespace velorin {

struct Settings;

// Everything about the setup dialog that needs no display: which resolutions it offers, where each
// control goes at a given DPI, where the dialog sits, and what confirming it records.

struct ResolutionEntry {
    const char* name;
    int height;
};

constexpr int kMaxResolutionEntries = 5;

struct ResolutionList {
    ResolutionEntry entries[kMaxResolutionEntries];
    int count = 0;
};

// 480p, 720p, 1080p, 1440p while strictly below the screen height, then always "Native".
ResolutionList buildResolutionList(int screenHeight);

// buildResolutionList for the primary screen, with the entries' heights published in
// gResolutionHeights / gResolutionCount and their names in `names`, in list order.
ResolutionList offerResolutions(int screenHeight, const char* names[kMaxResolutionEntries]);

// Integer scaling of a 96-DPI pixel value: multiply first, then divide, truncating.
constexpr int scaleForDpi(int pixels, int dpi) { return pixels * dpi / 96; }

enum class ControlKind { Label, List, CheckBox, Button };

struct ControlSpec {
    ControlKind kind;
    const char* text;  // label or button text; null for lists
    int id;            // 1, 2, ... in creation order
    int x, y, width, height;
};

constexpr int kSetupControlCount = 8;

// Control ids: every control takes the next number in creation order, starting at 1.
enum SetupControlId : int {
    kResolutionLabelId = 1,
    kResolutionListId,
    kGraphicsLabelId,
    kGraphicsListId,
    kStereoLabelId,
    kStereoListId,
    kFullscreenBoxId,
    kStartButtonId,
};
static_assert(kStartButtonId == kSetupControlCount, "one id per control");

struct SetupLayout {
    int clientWidth = 0;
    int clientHeight = 0;
    ControlSpec controls[kSetupControlCount];
};

// The controls in creation order: three label/list pairs, the check box, the button.
SetupLayout layoutSetupDialog(int dpi);

// Contents of the graphics and stereo lists, and the entries selected at start.
extern const char* const kGraphicsNames[3];
extern const char* const kStereoNames[2];
constexpr int kDefaultGraphicsIndex = 2;
constexpr int kDefaultStereoIndex = 0;

// Top-left of the client area centred on the desktop (halves truncate toward zero).
void centreDialog(int desktopWidth, int desktopHeight, int clientWidth, int clientHeight, int* left, int* top);

// What the dialog saw when its button was pressed.
struct SetupChoice {
    int resolutionIndex;
    int graphicsIndex;
    int stereoIndex;
    bool fullscreenChecked;
    int monitorLeft, monitorTop, monitorWidth, monitorHeight;  // monitor the dialog is on
    int primaryWidth, primaryHeight;
};

// Records a confirmed choice: render height from the chosen entry, width from the primary screen's
// aspect ratio, and the dialog's monitor for the demo window.
void confirmSettings(Settings& settings, const SetupChoice& choice, const ResolutionList& resolutions);

}  // namespace velorin
