#pragma once
#include <chrono>
#include <mutex>
#include <string>

namespace velorin {

namespace bake {

// "velorin-bake: [#####...] 3/8 parts  0:41": redrawn on a terminal, a line per part in a log.
// Parts finish on several threads.
class BakeProgress {
public:
    BakeProgress(int total, bool quiet);
    void partDone(const char* what);
    void end();

private:
    std::mutex mutex_;
    int total_;
    int done_ = 0;
    bool quiet_;
    bool terminal_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace bake

}  // namespace velorin
