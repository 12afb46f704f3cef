#include "capture_report.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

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
constexpr int kFirstTextureSetStep = kFirstMeshStep + kMeshCount;
constexpr int kFirstLaterStep = kFirstTextureSetStep + kTextureSetCount;
const char* const kLaterSteps[] = {"scenes and timeline", "scene target, post-processing passes, overlay images",
                                   "volumetric pass", "scene contents and scene graph"};
constexpr int kLaterStepCount = static_cast<int>(std::size(kLaterSteps));
static_assert(kFirstLaterStep - 1 + kLaterStepCount == LoadingScreen::kStepCount,
              "a loading step the report does not name");

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f", v);
    return text;
}

// Shares keep more digits than times: small passes of a long frame still sum to the whole.
std::string shareNumber(double v) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.6f", v);
    return text;
}

std::string passFields(FramePass pass, int32_t index, double ms, double wholeMs) {
    std::string json = "\"pass\": " + jsonString(framePassInfo(pass).name);
    if (index >= 0) json += ", \"light\": " + std::to_string(index);
    json += ", \"ms\": " + number(ms) + ", \"share\": " + shareNumber(wholeMs > 0.0 ? ms / wholeMs : 0.0);
    return json;
}

// Each frame's passes with their shares of that frame, and the capture's passes with their mean
// time per frame and share of all frames' time.
std::string profileJson(const std::vector<CaptureFrame>& frames) {
    std::string json = "  \"profile\": {\n    \"passes\": [";
    for (int32_t i = 0; i < kFramePassCount; ++i) json += (i ? ", " : "") + jsonString(kFramePasses[i].name);
    json += "],\n    \"frames\": [\n";
    double wholeMs = 0.0;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const FrameProfile& profile = frames[f].profile;
        wholeMs += profile.totalMs;
        json += "      {\"timeMs\": " + std::to_string(frames[f].timeMs) + ", \"totalMs\": " + number(profile.totalMs) +
                ", \"passes\": [";
        for (int32_t i = 0; i < profile.count; ++i) {
            const PassTime& p = profile.entries[i];
            json += (i ? ", {" : "{") + passFields(p.pass, p.index, p.ms, profile.totalMs) + "}";
        }
        json += f + 1 < frames.size() ? "]},\n" : "]}\n";
    }
    json += "    ],\n    \"mean\": [\n";
    const std::vector<PassTotal> totals = passTotals(frames);
    const double count = frames.empty() ? 1.0 : static_cast<double>(frames.size());
    for (std::size_t i = 0; i < totals.size(); ++i) {
        json += "      {" + passFields(totals[i].pass, totals[i].index, totals[i].ms / count, wholeMs / count) + "}";
        json += i + 1 < totals.size() ? ",\n" : "\n";
    }
    json += "    ]\n  },\n";
    return json;
}

}  // namespace

std::vector<PassTotal> passTotals(const std::vector<CaptureFrame>& frames) {
    std::vector<PassTotal> totals;
    for (const CaptureFrame& frame : frames)
        for (int32_t i = 0; i < frame.profile.count; ++i) {
            const PassTime& p = frame.profile.entries[i];
            auto same = [&p](const PassTotal& t) { return t.pass == p.pass && t.index == p.index; };
            const auto found = std::find_if(totals.begin(), totals.end(), same);
            if (found == totals.end())
                totals.push_back(PassTotal{p.pass, p.index, p.ms});
            else
                found->ms += p.ms;
        }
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
    std::snprintf(line, sizeof(line), "%-38s %10.2f\n", "whole frame", wholeMs / count);
    return text + line;
}

const char* loadingStepLabel(int step) {
    if (step >= 1 && step < kFirstMeshStep) return "shader program";
    if (step >= kFirstMeshStep && step < kFirstTextureSetStep) return "mesh";
    if (step >= kFirstTextureSetStep && step < kFirstLaterStep) return "texture set";
    const int later = step - kFirstLaterStep;
    return later >= 0 && later < kLaterStepCount ? kLaterSteps[later] : "unknown";
}

std::string captureReportJson(const CaptureOptions& options, const LoadReport& load,
                              const std::vector<CaptureFrame>& frames, double captureMs) {
    const std::vector<double>& stepMs = load.stepMs;
    std::string json = "{\n";
    json += "  \"size\": [" + std::to_string(options.width) + ", " + std::to_string(options.height) + "],\n";
    json += "  \"quality\": " + jsonString(qualityName(options.graphicsIndex)) + ",\n";
    json += std::string("  \"stereo\": ") + (options.stereo ? "true" : "false") + ",\n";
    json += "  \"loading\": {\n    \"totalMs\": " + number(load.totalMs) + ",\n";
    const TextureLoadTimes& t = load.textures;
    json += "    \"textureSets\": {\"decodeMs\": " + number(t.decodeMs) +
            ", \"conversionMs\": " + number(t.conversionMs) + ", \"waitMs\": " + number(t.waitMs) +
            ", \"uploadMs\": " + number(t.uploadMs);
    if (load.profiled)
        json += ", \"profiledUploadMs\": " + number(load.profile.msOf(FramePass::TextureUpload)) +
                ", \"profiledMipmapMs\": " + number(load.profile.msOf(FramePass::MipmapBuild));
    json += "},\n    \"steps\": [\n";
    // Steps of one kind are numbered from 0 within their table (program slot, mesh, set).
    const int firsts[3] = {1, kFirstMeshStep, kFirstTextureSetStep};
    for (std::size_t i = 0; i < stepMs.size(); ++i) {
        const int step = static_cast<int>(i) + 1;
        int index = -1;
        for (int k = 2; k >= 0; --k)
            if (step >= firsts[k] && step < kFirstLaterStep) {
                index = step - firsts[k];
                break;
            }
        json += "      {\"step\": " + std::to_string(step) + ", \"what\": " + jsonString(loadingStepLabel(step));
        if (index >= 0) json += ", \"index\": " + std::to_string(index);
        json += ", \"ms\": " + number(stepMs[i]) + "}";
        json += i + 1 < stepMs.size() ? ",\n" : "\n";
    }
    json += "    ]\n  },\n  \"frames\": [\n";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        json += "    {\"timeMs\": " + std::to_string(frames[i].timeMs) +
                ", \"renderMs\": " + number(frames[i].renderMs) + ", \"file\": " + jsonString(frames[i].file) + "}";
        json += i + 1 < frames.size() ? ",\n" : "\n";
    }
    json += "  ],\n";
    if (options.profile) json += profileJson(frames);
    double renderSum = 0.0;
    for (const CaptureFrame& frame : frames) renderSum += frame.renderMs;
    const double count = static_cast<double>(frames.size());
    json += "  \"capture\": {\"frames\": " + std::to_string(frames.size()) + ", \"wallMs\": " + number(captureMs) +
            ", \"framesPerSecond\": " + number(captureMs > 0.0 ? count * 1000.0 / captureMs : 0.0) +
            ", \"meanRenderMs\": " + number(frames.empty() ? 0.0 : renderSum / count) + "}\n}\n";
    return json;
}

}  // namespace velorin
