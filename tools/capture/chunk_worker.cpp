// The process side of --jobs: chunks of a sequence, handed over on stdin one at a time.
#include <cstdio>
#include <iostream>
#include <sstream>

#include "capture_jobs.h"
#include "capture_video.h"
#include "render/diagnostics/gl_error_log.h"

namespace velorin {

int runChunkWorker(Demo& demo, const WindowConfig& config, const CaptureOptions& options, CaptureProgress& progress) {
    int status = 0;
    std::vector<CaptureFrame> frames;
    for (;;) {
        printJsonEvent(Json{{"event", "next"}, {"status", status}});
        std::string line;
        if (status != 0 || !std::getline(std::cin, line)) break;
        std::istringstream fields(line);
        long long first = 0, last = 0;
        std::string path;
        if (!(fields >> first >> last) || last < first) {
            std::fprintf(stderr, "velorin-capture: a chunk request that is not FIRST LAST PATH: %s\n", line.c_str());
            return 1;
        }
        std::getline(fields >> std::ws, path);
        CaptureOptions chunk = options;
        chunk.frameRange = FrameSpan{first, last + 1};
        chunk.videoPath = path;
        chunk.audio = false;
        frames.clear();
        status = captureSequence(demo, config, chunk, "", progress, frames);
    }
    if (glErrorCount() > 0) {
        std::fprintf(stderr, "velorin-capture: %d OpenGL error(s) while loading and capturing:\n%s",
                     static_cast<int>(glErrorCount()), describeGlErrors().c_str());
        return 1;
    }
    return status;
}

}  // namespace velorin
