#pragma once

namespace velorin {

// What the rest of the system reads about the user's choices. The defaults are only placeholders:
// the driver goes on only after the dialog was confirmed, and then overwrites every field.
struct WindowConfig {
    int renderWidth = 1280;
    int renderHeight = 720;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = true;
    int stereoMode = 0;  // 0 mono, 1 red/cyan anaglyph
    int qualityUp = 2;
    int qualityDown = 1;

    // max(1, value * qualityUp / qualityDown): Low halves, Medium keeps, High doubles.
    int scaleByQuality(int value) const {
        const int scaled = value * qualityUp / qualityDown;
        return scaled > 1 ? scaled : 1;
    }
};

// The choices of the setup dialog that decide the configuration: the driver copies them from its
// Settings, a tool from its command line.
struct WindowChoices {
    int width = 0;  // the chosen resolution
    int height = 0;
    bool fullscreen = false;
    int monitorWidth = 0;  // the chosen monitor, for full screen
    int monitorHeight = 0;
    int graphicsIndex = 0;  // 0 Low, 1 Medium, 2 High
    int stereoIndex = 0;    // 0 mono, 1 red/cyan anaglyph
};

// Fills every field from the choices; full screen takes the chosen monitor's size.
void fillWindowConfig(WindowConfig& config, const WindowChoices& choices);

}  // namespace velorin
