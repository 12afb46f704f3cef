/*
 * Turns the timings of a capture into a JSON report and a plain text table of passes. passTotals
 * sums each pass over the frames, and both the text table and the report's profile section draw on
 * it, so they agree in order and totals. Loading steps arrive as a bare list of durations, which
 * the constants at the top map back to a kind of step and a slot in its table. Nothing is kept
 * between calls.
 */
#include "capture_report.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "capture_passes.h"
#include "capture_progress.h"
#include "demo/loading_screen.h"
#include "demo/program_table.h"
#include "geometry/mesh_table.h"
#include "scene/texture_set_handles.h"

namespace velorin {

namespace {

// The loading steps as Demo::load takes them: one per row of the program, mesh and texture-set
// tables, then the steps after the tables.
constexpr int kFirstMeshStep = 1 + kShaderProgramCount;
// Steps count from 1, so each range begins one past the rows before it: 10 programs and 20 meshes
// would put the first mesh at step 11 and the first texture set at 31.
constexpr int kFirstTextureSetStep = kFirstMeshStep + kMeshCount;
constexpr int kFirstLaterStep = kFirstTextureSetStep + kTextureSetCount;
const char* const kLaterSteps[] = {"scenes and timeline", "scene target, post-processing passes, overlay images",
                                   "volumetric pass", "scene contents and scene graph"};
constexpr int kLaterStepCount = static_cast<int>(std::size(kLaterSteps));
// The later steps must end exactly at the loading screen's count: for 75 steps, four of them later
// ones, kFirstLaterStep has to be 72. A table row added without the count following stops the
// build here.
static_assert(kFirstLaterStep - 1 + kLaterStepCount == LoadingScreen::kStepCount,
              "a loading step the report does not name");

// Times to the microsecond, as they are measured; shares keep more digits, so that small passes of
// a long frame still sum to the whole.
double msNumber(double ms) { return roundedTo(ms, 3); }
double shareNumber(double share) { return roundedTo(share, 6); }

Json passJson(FramePass pass, int32_t index, double ms, double wholeMs) {
    Json json{{"pass", framePassInfo(pass).name}};
    // A negative index marks a pass without a light, so the key is left out rather than written as
    // -1.
    if (index >= 0) json["light"] = index;
    json["ms"] = msNumber(ms);
    json["share"] = shareNumber(wholeMs > 0.0 ? ms / wholeMs : 0.0);
    return json;
}

// Each frame's passes with their shares of that frame, and the capture's passes with their mean
// time per frame and share of all frames' time.
Json profileJson(const std::vector<CaptureFrame>& frames) {
    // These names come from the tables and not from the frames, so passes that no frame timed are
    // listed too.
    Json passes = Json::array();
    for (const FramePassTable& table : reportedPassTables())
        for (const FramePassInfo& pass : table) passes.push_back(pass.name);
    Json perFrame = Json::array();
    double wholeMs = 0.0;
    for (const CaptureFrame& frame : frames) {
        const FrameProfile& profile = frame.profile;
        wholeMs += profile.totalMs;
        Json framePasses = Json::array();
        for (int32_t i = 0; i < profile.count; ++i) {
            const PassTime& p = profile.entries[i];
            framePasses.push_back(passJson(p.pass, p.index, p.ms, profile.totalMs));
        }
        perFrame.push_back(
            Json{{"timeMs", frame.timeMs}, {"totalMs", msNumber(profile.totalMs)}, {"passes", framePasses}});
    }
    Json mean = Json::array();
    // Dividing pass and whole by the same count weights the share by frame length: 4 ms of a 10 ms
    // frame and 2 ms of a 20 ms frame give a mean of 3 ms and a share of 3 / 15 = 0.2, not the
    // 0.25 of averaging the two shares. With no frames the divisor is 1 instead of 0.
    const double count = frames.empty() ? 1.0 : static_cast<double>(frames.size());
    for (const PassTotal& total : passTotals(frames))
        mean.push_back(passJson(total.pass, total.index, total.ms / count, wholeMs / count));
    return Json{{"passes", passes}, {"frames", perFrame}, {"mean", mean}};
}

}  // namespace

std::vector<PassTotal> passTotals(const std::vector<CaptureFrame>& frames) {
    std::vector<PassTotal> totals;
    for (const CaptureFrame& frame : frames)
        for (int32_t i = 0; i < frame.profile.count; ++i) {
            const PassTime& p = frame.profile.entries[i];
            // Pass and index must both match, so each light of a pass gets a total of its own.
            auto same = [&p](const PassTotal& t) { return t.pass == p.pass && t.index == p.index; };
            const auto found = std::find_if(totals.begin(), totals.end(), same);
            if (found == totals.end())
                totals.push_back(PassTotal{p.pass, p.index, p.ms});
            else
                found->ms += p.ms;
        }
    // Being stable, the sort leaves passes of equal time in the order they were first met.
    std::stable_sort(totals.begin(), totals.end(), [](const PassTotal& a, const PassTotal& b) { return a.ms > b.ms; });
    return totals;
}

std::string profileSummaryText(const std::vector<CaptureFrame>& frames) {
    double wholeMs = 0.0;
    for (const CaptureFrame& frame : frames) wholeMs += frame.profile.totalMs;
    const double count = frames.empty() ? 1.0 : static_cast<double>(frames.size());
    std::string text = "pass                                    ms/frame   share\n";
    char line[128];
    for (const PassTotal& t : passTotals(frames)) {
        std::string name = framePassInfo(t.pass).name;
        if (t.index >= 0) name += " " + std::to_string(t.index);
        std::snprintf(line, sizeof(line), "%-38s %10.2f %6.1f%%\n", name.c_str(), t.ms / count,
                      wholeMs > 0.0 ? 100.0 * t.ms / wholeMs : 0.0);
        text += line;
    }
    // This row comes from the frames' own totalMs and not from adding the rows above, so it need
    // not equal their sum.
    std::snprintf(line, sizeof(line), "%-38s %10.2f\n", "whole frame", wholeMs / count);
    return text + line;
}

const char* loadingStepLabel(int step) {
    if (step >= 1 && step < kFirstMeshStep) return "shader program";
    if (step >= kFirstMeshStep && step < kFirstTextureSetStep) return "mesh";
    if (step >= kFirstTextureSetStep && step < kFirstLaterStep) return "texture set";
    // A step below 1 gives a negative offset and one past the last label an offset too large; both
    // end as unknown.
    const int later = step - kFirstLaterStep;
    return later >= 0 && later < kLaterStepCount ? kLaterSteps[later] : "unknown";
}

std::string captureReportJson(const CaptureOptions& options, const LoadReport& load,
                              const std::vector<CaptureFrame>& frames, double captureMs) {
    const TextureLoadTimes& t = load.textures;
    Json textureSets{{"decodeMs", msNumber(t.decodeMs)},
                     {"conversionMs", msNumber(t.conversionMs)},
                     {"waitMs", msNumber(t.waitMs)},
                     {"uploadMs", msNumber(t.uploadMs)}};
    if (load.profiled) {
        textureSets["profiledUploadMs"] = msNumber(load.profile.msOf(renderPass(RenderPass::TextureUpload)));
        textureSets["profiledMipmapMs"] = msNumber(load.profile.msOf(renderPass(RenderPass::MipmapBuild)));
    }
    // Steps of one kind are numbered from 0 within their table (program slot, mesh, set).
    const int firsts[3] = {1, kFirstMeshStep, kFirstTextureSetStep};
    Json steps = Json::array();
    for (std::size_t i = 0; i < load.stepMs.size(); ++i) {
        const int step = static_cast<int>(i) + 1;
        Json entry{{"step", step}, {"what", loadingStepLabel(step)}};
        // Going from the last table down, the first start that the step has reached is its own
        // table: with starts 1, 11 and 31, step 13 fails 31, passes 11 and gets index 2. Later
        // steps belong to no table and get no index.
        for (int k = 2; k >= 0; --k)
            if (step >= firsts[k] && step < kFirstLaterStep) {
                entry["index"] = step - firsts[k];
                break;
            }
        entry["ms"] = msNumber(load.stepMs[i]);
        steps.push_back(entry);
    }
    Json frameList = Json::array();
    double renderSum = 0.0;
    for (const CaptureFrame& frame : frames) {
        frameList.push_back(
            Json{{"timeMs", frame.timeMs}, {"renderMs", msNumber(frame.renderMs)}, {"file", frame.file}});
        renderSum += frame.renderMs;
    }
    const double count = static_cast<double>(frames.size());

    Json report{{"size", {options.width, options.height}},
                {"quality", qualityName(options.graphicsIndex)},
                {"stereo", options.stereo},
                {"loading", {{"totalMs", msNumber(load.totalMs)}, {"textureSets", textureSets}, {"steps", steps}}},
                {"frames", frameList}};
    if (options.profile) report["profile"] = profileJson(frames);
    // The pace goes by wall time and the mean by render time alone, so 120 frames in 4000 ms are
    // 30 per second whatever their renderMs. An empty capture gives 0 for both.
    report["capture"] = Json{{"frames", frames.size()},
                             {"wallMs", msNumber(captureMs)},
                             {"framesPerSecond", roundedTo(captureMs > 0.0 ? count * 1000.0 / captureMs : 0.0, 3)},
                             {"meanRenderMs", msNumber(frames.empty() ? 0.0 : renderSum / count)}};
    return jsonText(report, 2) + "\n";
}

}  // namespace velorin
