#include "capture_report.h"

#include <cstdio>

#include "capture_progress.h"

namespace velorin {

namespace {

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f", v);
    return text;
}

}  // namespace

const char* loadingStepLabel(int step) {
    if (step >= 1 && step <= 26) return "shader program";
    if (step >= 27 && step <= 63) return "mesh";
    if (step >= 64 && step <= 71) return "texture set";
    switch (step) {
    case 72:
        return "scenes and timeline";
    case 73:
        return "scene target, post-processing passes, overlay images";
    case 74:
        return "volumetric pass";
    case 75:
        return "scene contents and scene graph";
    default:
        return "unknown";
    }
}

std::string captureReportJson(const CaptureOptions& options, const std::vector<double>& stepMs, double loadMs,
                              const std::vector<CaptureFrame>& frames, double captureMs) {
    std::string json = "{\n";
    json += "  \"size\": [" + std::to_string(options.width) + ", " + std::to_string(options.height) + "],\n";
    json += "  \"quality\": " + jsonString(qualityName(options.graphicsIndex)) + ",\n";
    json += std::string("  \"stereo\": ") + (options.stereo ? "true" : "false") + ",\n";
    json += "  \"loading\": {\n    \"totalMs\": " + number(loadMs) + ",\n    \"steps\": [\n";
    // Steps of one kind are numbered from 0 within their table (program slot, mesh, set).
    const int firsts[3] = {1, 27, 64};
    for (std::size_t i = 0; i < stepMs.size(); ++i) {
        const int step = static_cast<int>(i) + 1;
        int index = -1;
        for (int k = 2; k >= 0; --k)
            if (step >= firsts[k] && step <= 71) {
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
    double renderSum = 0.0;
    for (const CaptureFrame& frame : frames) renderSum += frame.renderMs;
    const double count = static_cast<double>(frames.size());
    json += "  \"capture\": {\"frames\": " + std::to_string(frames.size()) + ", \"wallMs\": " + number(captureMs) +
            ", \"framesPerSecond\": " + number(captureMs > 0.0 ? count * 1000.0 / captureMs : 0.0) +
            ", \"meanRenderMs\": " + number(frames.empty() ? 0.0 : renderSum / count) + "}\n}\n";
    return json;
}

}  // namespace velorin
