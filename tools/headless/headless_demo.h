#pragma once

#include <string>

#include "demo/loading_screen.h"
#include "render/window_config.h"

namespace velorin {

class Demo;
struct RenderDevice;
class AssetRoot;

// The demo as the tools play it: windowed at the chosen size on an offscreen OpenGL context, with
// the choices the setup dialog would have made, loaded from the asset root.
struct HeadlessChoices {
    int width = 1280;
    int height = 720;
    int graphicsIndex = 2;
    bool stereo = false;
    bool coreProfile = false;  // a core-profile context instead of the compatibility one
};

struct HeadlessDemo {
    WindowConfig config;
    RenderDevice* device = nullptr;
    Demo* demo = nullptr;  // lives until the process ends, like the scenes it holds
};

// Runs the static initialisers, opens the context, loads the demo (every step reported to
// `observer`, which may be null) and finishes the loading screen. False with one line on failure.
bool loadHeadlessDemo(const HeadlessChoices& choices, const AssetRoot& assets, LoadingScreen::StepObserver observer,
                      HeadlessDemo& out, std::string& error);

}  // namespace velorin
