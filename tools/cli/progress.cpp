/*
 * Formats capture progress as text: progressLine joins the bar from progressBar with a rate and a
 * remaining time written by formatDuration.
 */
#include "progress.h"

#include <cmath>
#include <cstdio>

namespace velorin {

std::string formatDuration(double seconds) {
    // Rounding comes before the split into fields, so 3599.6 gives 1:00:00. Negative and NaN
    // inputs give 0:00.
    const long total = seconds > 0.0 ? std::lround(seconds) : 0;
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof(text), "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof(text), "%ld:%02ld", total / 60, total % 60);
    return text;
}

std::string progressBar(int done, int total) {
    constexpr int kBarWidth = 24;
    // The product is widened first so that large frame counts do not overflow int; 12 of 48 fills
    // 6 marks. `done` must not be negative, and an empty job shows a full bar.
    const int filled = total > 0 ? static_cast<int>(static_cast<long long>(done) * kBarWidth / total) : kBarWidth;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kBarWidth, '.');
    return "[" + bar + "]";
}

std::string progressLine(int done, int total, double elapsedSeconds) {
    const std::string bar = progressBar(done, total);
    char text[160];
    if (done <= 0 || elapsedSeconds <= 0.0) {
        std::snprintf(text, sizeof(text), "%s %d/%d frames", bar.c_str(), done, total);
        return text;
    }
    // 30 of 120 frames in 10 seconds is 3 fps, so the other 90 need 0:30.
    const double fps = done / elapsedSeconds;
    const std::string left = formatDuration((total - done) / fps);
    std::snprintf(text, sizeof(text), "%s %d/%d frames  %.2f fps  %s left", bar.c_str(), done, total, fps,
                  left.c_str());
    return text;
}

}  // namespace velorin
