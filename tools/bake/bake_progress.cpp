/*
 * Counts finished parts under a mutex and reports them on stderr, rewriting a single line on a
 * terminal and adding a line per part elsewhere.
 */
#include "bake_progress.h"

#include <unistd.h>

#include <cstdio>

#include "progress.h"

namespace velorin {

namespace bake {

BakeProgress::BakeProgress(int total, bool quiet)
    : total_(total), quiet_(quiet), terminal_(isatty(STDERR_FILENO) == 1), start_(std::chrono::steady_clock::now()) {}

void BakeProgress::partDone(const char* what) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++done_;
    if (quiet_) return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::fprintf(stderr, "%svelorin-bake: %s %d/%d parts  %s  (%s)%s", terminal_ ? "\r" : "",
                 progressBar(done_, total_).c_str(), done_, total_, formatDuration(seconds).c_str(), what,
                 terminal_ ? "\033[K" : "\n");
    std::fflush(stderr);
}

// Closes the redrawn line, which has no newline of its own. No lock is taken, so every reporting
// thread must have finished.
void BakeProgress::end() {
    if (!quiet_ && terminal_ && done_ > 0) std::fputc('\n', stderr);
}

}  // namespace bake

}  // namespace velorin
