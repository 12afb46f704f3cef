// The process side of --jobs: chunks of a sequence, handed over on stdin one at a time. While a
// chunk renders, the runner may move its end nearer ("end N") and give the rest to an idle process.
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "capture_jobs.h"
#include "capture_video.h"
#include "render/diagnostics/gl_error_log.h"

namespace velorin {

namespace {

struct ChunkRequest {
    int64_t first = 0, end = 0;  // frames first to end - 1
    std::string path;
    std::string line;  // as it came, when it is no request at all
};

// What the runner has asked of this process, as a thread reading stdin takes it in: the chunks to
// render next, and how far the chunk in hand may go.
struct ChunkRequests {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<ChunkRequest> queued;
    bool closed = false;
    // The chunk in hand (or the last one): frames from its end on are not started; `started` is
    // the last one begun.
    ChunkRequest current;
    bool rendering = false;
    int64_t started = -1;

    bool mayStart(int64_t frame) {
        const std::lock_guard<std::mutex> hold(mutex);
        if (frame >= current.end) return false;
        started = frame;
        return true;
    }

    // "end N": the newest chunk ends before N, or right after its frame begun if that is further
    // on, and never before its first frame is done. The answer goes out before the lock is let go,
    // so the runner has it before this chunk's "next".
    void endBefore(int64_t wanted) {
        const std::lock_guard<std::mutex> hold(mutex);
        ChunkRequest* chunk = !queued.empty() ? &queued.back() : rendering ? &current : nullptr;
        if (chunk && chunk->line.empty()) {
            const int64_t begun = chunk == &current ? started : chunk->first - 1;
            chunk->end = std::min(chunk->end, std::max({wanted, begun + 1, chunk->first + 1}));
        }
        const ChunkRequest& told = chunk ? *chunk : current;
        printJsonEvent(Json{{"event", "end"}, {"first", told.first}, {"end", told.end}});
    }

    void read() {
        for (std::string line; std::getline(std::cin, line);) {
            long long wanted = 0;
            if (std::sscanf(line.c_str(), "end %lld", &wanted) == 1) {
                endBefore(wanted);
                continue;
            }
            ChunkRequest request;
            std::istringstream fields(line);
            long long first = 0, last = 0;
            if (fields >> first >> last && last >= first) {
                request.first = first;
                request.end = last + 1;
                std::getline(fields >> std::ws, request.path);
            } else {
                request.line = line;
            }
            const std::lock_guard<std::mutex> hold(mutex);
            queued.push_back(request);
            arrived.notify_one();
        }
        const std::lock_guard<std::mutex> hold(mutex);
        closed = true;
        arrived.notify_one();
    }

    // The next chunk, now in hand; false once the input has ended.
    bool next(ChunkRequest& chunk) {
        std::unique_lock<std::mutex> hold(mutex);
        arrived.wait(hold, [this] { return closed || !queued.empty(); });
        if (queued.empty()) return false;
        current = queued.front();
        queued.pop_front();
        rendering = true;
        started = current.first - 1;
        chunk = current;
        return true;
    }

    // The chunk in hand is done: where it ended.
    int64_t finish() {
        const std::lock_guard<std::mutex> hold(mutex);
        rendering = false;
        return current.end;
    }
};

}  // namespace

int runChunkWorker(Demo& demo, const WindowConfig& config, const CaptureOptions& options, CaptureProgress& progress) {
    ChunkRequests requests;
    // Detached: it may sit in a read of stdin when this process ends, which ends it too.
    std::thread(&ChunkRequests::read, &requests).detach();
    int status = 0;
    int64_t first = 0, end = 0;
    std::vector<CaptureFrame> frames;
    for (;;) {
        printJsonEvent(Json{{"event", "next"}, {"status", status}, {"first", first}, {"end", end}});
        ChunkRequest request;
        if (status != 0 || !requests.next(request)) break;
        if (!request.line.empty()) {
            std::fprintf(stderr, "velorin-capture: a chunk request that is not FIRST LAST PATH: %s\n",
                         request.line.c_str());
            return 1;
        }
        CaptureOptions chunk = options;
        // The encoder's tags name the chunk as asked; when its end moves nearer, the file holds fewer
        // frames than they say, which only the runner's own join sees, and it goes by the runner's
        // count.
        chunk.frameRange = FrameSpan{request.first, request.end};
        chunk.videoPath = request.path;
        chunk.audio = false;
        frames.clear();
        status = captureSequence(demo, config, chunk, "", progress, frames,
                                 [&requests](int64_t frame) { return requests.mayStart(frame); });
        first = request.first;
        end = requests.finish();
        // Every frame up to the (perhaps moved) end, or the chunk failed.
        if (status == 0 && static_cast<int64_t>(frames.size()) != end - first) {
            std::fprintf(stderr, "velorin-capture: chunk %lld-%lld has %zu frames\n", static_cast<long long>(first),
                         static_cast<long long>(end - 1), frames.size());
            status = 1;
        }
    }
    if (glErrorCount() > 0) {
        std::fprintf(stderr, "velorin-capture: %d OpenGL error(s) while loading and capturing:\n%s",
                     static_cast<int>(glErrorCount()), describeGlErrors().c_str());
        return 1;
    }
    return status;
}

}  // namespace velorin
