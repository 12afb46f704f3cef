#pragma once

namespace velorin {

// The choices of the setup dialog. Handles of the toolkit are kept opaque so that code outside the
// platform layer can read the record without the toolkit's headers.
struct Settings {
    bool confirmed = false;
    bool fullscreen = false;
    int width = 0;   // render width: primary width * height / primary height
    int height = 0;  // height of the chosen resolution entry
    int monitorLeft = 0;
    int monitorTop = 0;
    int monitorWidth = 0;
    int monitorHeight = 0;
    int dpi = 96;
    void* instance = nullptr;
    void* dialog = nullptr;
    void* font = nullptr;
    void* resolutionList = nullptr;
    void* fullscreenBox = nullptr;
    void* startButton = nullptr;
    int fullscreenBoxId = 0;
    int startButtonId = 0;
    int nextControlId = 0;
    int graphicsIndex = 0;  // 0 "Low", 1 "Medium", 2 "High"
    void* graphicsList = nullptr;
    int stereoIndex = 0;  // 0 "Disabled", 1 "3D Anaglyph"
    void* stereoList = nullptr;
};

// Reached by the dialog's callbacks; set by the driver before the dialog runs.
extern Settings* gSettings;

}  // namespace velorin
