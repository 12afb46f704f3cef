// velorin-inspect timeline --at MS [--at MS ...]
//
// Prints, for each demo time MS (integer milliseconds), one JSON object on its own line: the shot
// and its local and scene times, the scene's name, the camera the shot produces and every named
// parameter curve as the system reads it. Uses the same tracks, shot table and curve pool as the
// demo, but no scene objects and no GL.

#include <cstdio>

#include "demo/static_init.h"
#include "inspect_command.h"
#include "inspect_output.h"
#include "platform/runtime.h"
#include "timeline/clock.h"
#include "timeline/curves.h"
#include "timeline/timeline.h"

namespace velorin {

namespace {

void printCamera(const Camera& c) {
    const float position[3] = {c.position.x, c.position.y, c.position.z};
    const float rotation[4] = {c.rotation.x, c.rotation.y, c.rotation.z, c.rotation.w};
    std::fputs("{\"position\":", stdout);
    printArray(position, 3);
    std::fputs(",\"rotation\":", stdout);
    printArray(rotation, 4);
    std::fputs(",\"fieldOfView\":", stdout);
    printNumber(c.fieldOfView);
    std::fputs(",\"focusDistance\":", stdout);
    printNumber(c.focusDistance);
    std::fputs(",\"dofScale\":", stdout);
    printNumber(c.dofScale);
    std::fputs(",\"eyeOffset\":", stdout);
    printNumber(c.eyeOffset);
    std::fputc('}', stdout);
}

void printCurves(int32_t demoTime, int32_t sceneTime) {
    std::fputc('{', stdout);
    for (int k = 0; k < kParamCurveCount; ++k) {
        const NamedCurve& named = kNamedCurves[k];
        const float x = static_cast<float>(named.timeBase == CurveTimeBase::SceneTime ? sceneTime : demoTime);
        float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (named.scaledColor) {
            const Vec3 c = named.curve->evaluateScaledColor(x);
            values[0] = c.x;
            values[1] = c.y;
            values[2] = c.z;
        } else {
            named.curve->evaluate(x, named.components, values);
        }
        std::printf("%s\"%s\":", k ? "," : "", named.name);
        printArray(values, named.components);
    }
    std::fputc('}', stdout);
}

void printRecord(const Timeline& timeline, int32_t t) {
    const int32_t index = timeline.shotIndexAt(t);
    const Shot& shot = timeline.shot(index);
    const int32_t localTime = t - shot.start;
    const int32_t sceneTime = shot.sceneTime(t);
    std::printf(
        "{\"t\":%d,\"shot\":%d,\"localTime\":%d,\"sceneTime\":%d,\"scene\":\"%s\",\"camera\":", static_cast<int>(t),
        static_cast<int>(index), static_cast<int>(localTime), static_cast<int>(sceneTime), sceneName(shot.sceneId));
    printCamera(shot.evaluateCamera(localTime));
    std::fputs(",\"curves\":", stdout);
    printCurves(t, sceneTime);
    std::fputs("}\n", stdout);
}

}  // namespace

CLI::App* addTimelineCommand(CLI::App& app, InspectRequest& request) {
    CLI::App* sub = cli::addSubcommand(
        app, "timeline", "Print the shot, camera and every parameter curve at demo times (no GL, no assets)",
        "  velorin-inspect timeline --at 0 --at 24000\n  velorin-inspect timeline --at=0,63000,177000");
    cli::addDemoTimes(
        *sub, "--at", request.times, kDemoLengthMs,
        "Demo times in ms, 0 to " + std::to_string(kDemoLengthMs) + ", one object each in the order given (repeatable)")
        ->required();
    return sub;
}

int runTimeline(const InspectRequest& request) {
    initExitHandlerTable();
    runStaticInitializers();
    initCurves();
    Timeline timeline;
    Scene* const noScenes[kSceneCount] = {};
    timeline.build(noScenes);
    for (int32_t t : request.times) printRecord(timeline, t);
    std::fflush(stdout);
    return 0;
}

}  // namespace velorin
