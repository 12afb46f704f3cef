#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "capture_options.h"
#include "json_text.h"

namespace velorin {

// One progress event on stdout: a JSON object on a line of its own, flushed at once, so that a
// program reading the lines sees each as it happens.
void printJsonEvent(const Json& event);

// What a capture shows while it works: the loading steps, then the frames. A terminal gets one
// redrawn line, a log a line now and then, a program one JSON object per line on stdout; quiet
// shows nothing.
class CaptureProgress {
public:
    explicit CaptureProgress(ProgressMode mode);

    void loadingStep(int step, int steps);
    void startFrames(int total);
    void frameDone(int done, int32_t timeMs);
    void endFrames();

    bool json() const { return mode_ == ProgressMode::Json; }
    bool quiet() const { return mode_ == ProgressMode::Quiet; }

private:
    bool due(bool always);

    ProgressMode mode_;
    int total_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastPrinted_{};
};

}  // namespace velorin
