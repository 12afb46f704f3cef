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

FloatJson cameraJson(const Camera& c) {
    return FloatJson{{"position", {c.position.x, c.position.y, c.position.z}},
                     {"rotation", {c.rotation.x, c.rotation.y, c.rotation.z, c.rotation.w}},
                     {"fieldOfView", c.fieldOfView},
                     {"focusDistance", c.focusDistance},
                     {"dofScale", c.dofScale},
                     {"eyeOffset", c.eyeOffset}};
}

FloatJson curvesJson(int32_t demoTime, int32_t sceneTime) {
    FloatJson curves = FloatJson::object();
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
        curves[named.name] = floatArray(values, named.components);
    }
    return curves;
}

void printRecord(const Timeline& timeline, int32_t t) {
    const int32_t index = timeline.shotIndexAt(t);
    const Shot& shot = timeline.shot(index);
    const int32_t localTime = t - shot.start;
    const int32_t sceneTime = shot.sceneTime(t);
    const FloatJson record{{"t", t},
                           {"shot", index},
                           {"localTime", localTime},
                           {"sceneTime", sceneTime},
                           {"scene", sceneName(shot.sceneId)},
                           {"camera", cameraJson(shot.evaluateCamera(localTime))},
                           {"curves", curvesJson(t, sceneTime)}};
    printJsonLine(record);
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
