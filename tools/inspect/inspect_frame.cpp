// velorin-inspect frame --at MS
//
// Loads the demo headlessly, replays the scene updates of the shots before MS (once each, in
// playback order, as the capture tool does), runs the update of the shot playing at MS and prints
// one JSON object: the time, the shot, its scene, the draw-list size after the update, every
// light of the scene as the shaders receive it and the fog medium.

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "demo/demo.h"
#include "platform/gl_lookup.h"
#include "demo/loading_screen.h"
#include "demo/static_init.h"
#include "platform/events.h"
#include "platform/offscreen_context.h"
#include "platform/runtime.h"
#include "inspect_output.h"
#include "platform/settings.h"
#include "app/window_config_fill.h"
#include "render/render_device.h"
#include "scene/lights.h"
#include "scene/scene_renderer.h"
#include "scenes/scene.h"

namespace {

const char kUsage[] = "usage: velorin-inspect frame --at MS (MS: demo time in ms, 0 or more)\n";

// The update does not depend on the picture size; a small window keeps loading cheap.
constexpr int kInspectWidth = 160;
constexpr int kInspectHeight = 90;

// Exactly one --at MS (or --at=MS).
bool parseArguments(int argc, char** argv, int32_t& t) {
    if (argc == 3 && std::strcmp(argv[1], "--at") == 0) return parseTime(argv[2], t);
    if (argc == 2 && std::strncmp(argv[1], "--at=", 5) == 0) return parseTime(argv[1] + 5, t);
    return false;
}

void printVec3(Vec3 v) {
    std::fputc('[', stdout);
    printNumber(v.x);
    std::fputc(',', stdout);
    printNumber(v.y);
    std::fputc(',', stdout);
    printNumber(v.z);
    std::fputc(']', stdout);
}

void printLights(const LightSet& set) {
    std::fputc('[', stdout);
    for (int32_t i = 0; i < set.count; ++i) {
        const Light& light = set.lights[i];
        std::fputs(i ? ",{\"position\":" : "{\"position\":", stdout);
        printVec3(light.position);
        std::fputs(",\"direction\":", stdout);
        printVec3(lightDirection(light));
        std::fputs(",\"colour\":", stdout);
        printVec3(light.colour);
        std::fputs(",\"coneAngle\":", stdout);
        printNumber(light.coneAngle);
        std::printf(",\"profile\":%d}", static_cast<int>(light.profile));
    }
    std::fputc(']', stdout);
}

void printMedium(const Medium& medium) {
    std::fputs("{\"colour\":", stdout);
    printVec3(medium.colour);
    std::fputs(",\"density\":", stdout);
    printNumber(medium.density);
    std::fputs(",\"scatteringIntensity\":", stdout);
    printNumber(medium.scatteringIntensity);
    std::fputs(",\"forwardScatteringStrength\":", stdout);
    printNumber(medium.forwardScatteringStrength);
    std::fputc('}', stdout);
}

}  // namespace

int inspectFrame(int argc, char** argv) {
    int32_t t = 0;
    if (!parseArguments(argc, argv, t)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    initExitHandlerTable();
    runStaticInitializers();
    Settings settings;
    settings.confirmed = true;
    settings.width = kInspectWidth;
    settings.height = kInspectHeight;
    WindowConfig config;
    fillWindowConfig(config, settings);
    config.fullscreen = false;
    config.windowWidth = kInspectWidth;
    config.windowHeight = kInspectHeight;

    const char* contextError = "";
    if (!openOffscreenContext(config.windowWidth, config.windowHeight, &contextError)) {
        std::fprintf(stderr, "velorin-inspect: no offscreen OpenGL context: %s\n", contextError);
        return 1;
    }
    auto* device = new RenderDevice();
    const char* missing = nullptr;
    if (!device->init(lookupGlProc, &missing)) {
        std::fprintf(stderr, "velorin-inspect: the OpenGL context lacks the entry point %s\n", missing);
        return 1;
    }
    LoadingScreen::init(*device, pumpMessages, swapOffscreenContext, config.windowWidth, config.windowHeight);
    auto* demo = new Demo(*device);  // lives until exit, like the scenes it holds
    demo->load(config);
    LoadingScreen::finish();

    const int32_t shotIndex = demo->timeline.shotIndexAt(t);
    demo->replayShotUpdates(0, shotIndex);
    const Shot& shot = demo->timeline.shot(shotIndex);
    Clock clock;
    clock.now = t;
    clock.elapsed = t;
    clock.sceneTime = shot.sceneTime(t);
    std::printf("{\"t\":%d,\"shot\":%d,\"scene\":\"%s\"", static_cast<int>(t), static_cast<int>(shotIndex),
                sceneName(shot.sceneId));
    if (shot.scene) {
        shot.scene->update(clock);
        std::printf(",\"drawItems\":%d,\"lights\":", static_cast<int>(demo->sceneRenderer->count));
        printLights(shot.scene->lightSet);
        std::fputs(",\"medium\":", stdout);
        printMedium(shot.scene->medium);
    }
    std::fputs("}\n", stdout);
    std::fflush(stdout);
    exitProcess(0);
}
