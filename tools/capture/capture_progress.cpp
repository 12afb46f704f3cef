/*
 * Shows how far a capture has come, as a redrawn bar or log lines on stderr or as JSON events on
 * stdout. The constructor settles the mode once, and the reporting methods branch on it.
 * startFrames sets the total and the clock that frameDone works from, so it must come before the
 * first frameDone, and endFrames closes the bar's line.
 */
#include "capture_progress.h"

#include <unistd.h>

#include <cstdio>

#include "progress.h"

namespace velorin {

namespace {

// A log gets a line this often rather than a carriage-return stream.
constexpr double kLogIntervalSeconds = 10.0;

ProgressMode resolve(ProgressMode mode) {
    if (mode != ProgressMode::Auto) return mode;
    // stderr is what gets tested, because the bar and the log lines go there; redirecting stdout
    // does not change the choice.
    return isatty(STDERR_FILENO) == 1 ? ProgressMode::Bar : ProgressMode::Lines;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// One fwrite for the text and its newline keeps a line whole when two threads report, as stdio
// locks the stream for each call.
void printJsonEvent(const Json& event) {
    const std::string line = jsonText(event) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

CaptureProgress::CaptureProgress(ProgressMode mode) : mode_(resolve(mode)), start_(std::chrono::steady_clock::now()) {}

// A true result also restarts the interval, even when forced: after a forced line at 14 s the next
// unforced one comes at 24 s or later.
bool CaptureProgress::due(bool always) {
    const auto now = std::chrono::steady_clock::now();
    if (!always && std::chrono::duration<double>(now - lastPrinted_).count() < kLogIntervalSeconds) return false;
    lastPrinted_ = now;
    return true;
}

void CaptureProgress::loadingStep(int step, int steps) {
    switch (mode_) {
    case ProgressMode::Bar:
        std::fprintf(stderr, "\rloading %d/%d\033[K%s", step, steps, step == steps ? "\n" : "");
        break;
    case ProgressMode::Lines:
        if (due(step == 1 || step == steps)) std::fprintf(stderr, "loading step %d/%d\n", step, steps);
        break;
    case ProgressMode::Json:
        printJsonEvent(Json{{"event", "loading"}, {"step", step}, {"steps", steps}});
        break;
    default:
        return;
    }
    std::fflush(stderr);
}

void CaptureProgress::startFrames(int total) {
    total_ = total;
    start_ = std::chrono::steady_clock::now();
    lastPrinted_ = {};
    if (mode_ == ProgressMode::Bar || mode_ == ProgressMode::Lines) {
        if (mode_ == ProgressMode::Bar)
            std::fprintf(stderr, "\r%s\033[K", progressLine(0, total, 0.0).c_str());
        else
            std::fprintf(stderr, "%s\n", progressLine(0, total, 0.0).c_str());
        std::fflush(stderr);
    }
}

void CaptureProgress::frameDone(int done, int32_t timeMs) {
    const double elapsed = secondsSince(start_);
    switch (mode_) {
    case ProgressMode::Bar:
        std::fprintf(stderr, "\r%s\033[K", progressLine(done, total_, elapsed).c_str());
        break;
    case ProgressMode::Lines:
        if (due(done == total_)) std::fprintf(stderr, "%s\n", progressLine(done, total_, elapsed).c_str());
        break;
    case ProgressMode::Json: {
        // 30 of 120 frames after 10 s give 3 fps, and the 90 left then take 30 s; zero elapsed
        // time gives 0 for both.
        const double fps = elapsed > 0.0 ? done / elapsed : 0.0;
        printJsonEvent(Json{{"event", "frame"},
                            {"done", done},
                            {"frames", total_},
                            {"timeMs", timeMs},
                            {"fps", roundedTo(fps, 3)},
                            {"secondsLeft", roundedTo(fps > 0.0 ? (total_ - done) / fps : 0.0, 1)}});
        return;
    }
    default:
        return;
    }
    std::fflush(stderr);
}

void CaptureProgress::endFrames() {
    if (mode_ == ProgressMode::Bar) {
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
}

}  // namespace velorin
