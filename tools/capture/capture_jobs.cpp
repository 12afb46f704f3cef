#include "capture_jobs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "capture_join.h"
#include "demo/loading_screen.h"
#include "demo/texture_set_prefetch.h"
#include "job_plan.h"
#include "platform/runtime/worker_threads.h"
#include "stop_signals.h"
#include "video_formats.h"

extern char** environ;

namespace velorin {

namespace fs = std::filesystem;

namespace {

using SteadyClock = std::chrono::steady_clock;

bool stopping() { return cli::stopRequested(); }

struct Worker {
    pid_t pid = -1;
    int toChild = -1;    // chunk requests (chunk workers only)
    int fromChild = -1;  // the process's JSON progress
    std::string pending;
    int loadingStep = 0;
    bool loaded = false;
    SteadyClock::time_point loadedAt;
    bool exited = false;
    int status = 0;
    int slot = -1;  // in the table of children a second stop signal kills
    // The chunk in hand (chunk workers): which one, and how many of its frames are done.
    bool busy = false;
    bool idle = false;  // asked for a chunk while none was left, but others may yet fail theirs
    int chunk = -1;     // in JobRun::chunks
    int64_t chunkFramesDone = 0;
    // Splitting: the idle process waiting for this one's answer to "end N", whether this one waits
    // for such an answer itself, and whether its chunk came back from a split on its last frame.
    int thief = -1;
    bool waiting = false;
    bool unsplittable = false;
};

// A chunk handed out: its frames (the end moves nearer when it is split) and its file.
struct Chunk {
    FrameSpan span;
    std::string path;
};

double secondsBetween(SteadyClock::time_point a, SteadyClock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Starts `args` with LP_NUM_THREADS set, its stdin and stdout on pipes to us. The child dies with
// us (a parent killed outright leaves no captures running on), and shares our process group, so a
// Ctrl-C at the terminal reaches it as well.
bool startWorker(const std::vector<std::string>& args, int threads, bool wantsInput, int inherited, Worker& worker) {
    int out[2];
    int in[2] = {-1, -1};
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    if (wantsInput && pipe2(in, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return false;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LP_NUM_THREADS=", 15) != 0) env.emplace_back(*e);
    env.push_back("LP_NUM_THREADS=" + std::to_string(threads));
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {out[0], out[1], in[0], in[1]})
            if (fd >= 0) close(fd);
        return false;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        // Should memory run out, the kernel takes one of these (its chunk is reported) before
        // the rest of the machine's work.
        const int adjust = open("/proc/self/oom_score_adj", O_WRONLY | O_CLOEXEC);
        if (adjust >= 0) {
            [[maybe_unused]] const ssize_t written = write(adjust, "500", 3);
            close(adjust);
        }
        dup2(out[1], STDOUT_FILENO);
        if (wantsInput) dup2(in[0], STDIN_FILENO);
        if (inherited >= 0) fcntl(inherited, F_SETFD, 0);
        // This very program, even when a rebuild has replaced the file since it started.
        execve("/proc/self/exe", argv.data(), envp.data());
        _exit(127);
    }
    close(out[1]);
    worker.pid = pid;
    worker.fromChild = out[0];
    if (wantsInput) {
        close(in[0]);
        worker.toChild = in[1];
    }
    return true;
}

bool writeLine(int fd, const std::string& line) {
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void closeInput(Worker& w) {
    if (w.toChild >= 0) close(w.toChild);
    w.toChild = -1;
}

// The command line every process of the capture shares.
std::vector<std::string> commonArguments(const CaptureOptions& o, const std::string& assetsFolder, int sharedTextures) {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    exe[n > 0 ? n : 0] = '\0';
    std::vector<std::string> args = {exe,
                                     "--assets",
                                     assetsFolder,
                                     "--size",
                                     std::to_string(o.width) + "x" + std::to_string(o.height),
                                     "--quality",
                                     qualityName(o.graphicsIndex),
                                     "--progress",
                                     "json",
                                     "--overwrite"};
    if (o.stereo) args.emplace_back("--stereo");
    if (o.glProfile == 1) args.insert(args.end(), {"--gl-profile", "core"});
    if (sharedTextures >= 0) args.insert(args.end(), {"--shared-textures", std::to_string(sharedTextures)});
    return args;
}

std::vector<std::string> chunkWorkerArguments(const CaptureOptions& o, const std::string& assetsFolder,
                                              const std::string& chunkDir, int sharedTextures) {
    std::vector<std::string> args = commonArguments(o, assetsFolder, sharedTextures);
    args.insert(args.end(), {"--chunk-worker", "--fps", o.rate.text()});
    if (!o.videoPath.empty()) {
        args.insert(args.end(), {"--video", chunkDir + "/chunk.mkv", "--no-audio", "--codec",
                                 kVideoCodecs[o.codec].name, "--pix-fmt", kPixelFormats[o.pixelFormat].name});
        if (o.crf >= 0) args.insert(args.end(), {"--crf", std::to_string(o.crf)});
    }
    if (!o.framesDir.empty()) args.insert(args.end(), {"--frames", o.framesDir, "--frame-name", o.framePattern});
    return args;
}

std::vector<std::string> stillArguments(const CaptureOptions& o, const std::string& assetsFolder,
                                        const std::vector<int32_t>& times, int sharedTextures) {
    std::vector<std::string> args = commonArguments(o, assetsFolder, sharedTextures);
    std::string list;
    for (int32_t t : times) list += (list.empty() ? "" : ",") + std::to_string(t);
    args.insert(args.end(), {"--at", list, "--out", o.outDir});
    return args;
}

std::string chunkFile(const std::string& chunkDir, int64_t first) {
    char name[40];
    std::snprintf(name, sizeof(name), "/chunk_%08lld.mkv", static_cast<long long>(first));
    return chunkDir + name;
}

// What the runner knows about the whole capture while its processes work.
struct JobRun {
    std::vector<Worker> workers;
    int64_t units = 0;      // frames or times in all
    int64_t unitsDone = 0;  // frame events seen
    bool framesShown = false;
    int shownStep = 0;
    bool failed = false;
    SteadyClock::time_point start = SteadyClock::now();
    // Chunk handing (sequences only).
    bool chunked = false;
    FrameSpan span;
    int dealt = 0;  // first shares handed out
    std::string chunkDir;
    std::vector<Chunk> chunks;
    // Chunks of processes the kernel killed (out of memory, say), for the others to render again.
    std::vector<int> retry;
    int chunkDirSlot = -1;
    bool stopPassedOn = false;
};

bool anyBusy(const JobRun& run) {
    for (const Worker& w : run.workers)
        if (w.busy || w.waiting) return true;
    return false;
}

int addChunk(JobRun& run, const FrameSpan& span) {
    run.chunks.push_back(Chunk{span, run.chunkDir.empty() ? "" : chunkFile(run.chunkDir, span.first)});
    return static_cast<int>(run.chunks.size()) - 1;
}

void sendChunk(JobRun& run, Worker& w, int chunk) {
    w.busy = true;
    w.idle = false;
    w.unsplittable = false;
    w.chunk = chunk;
    w.chunkFramesDone = 0;
    const Chunk& c = run.chunks[static_cast<std::size_t>(chunk)];
    if (!writeLine(w.toChild,
                   std::to_string(c.span.first) + " " + std::to_string(c.span.end - 1) + " " + c.path + "\n")) {
        run.failed = true;
        closeInput(w);
    }
}

// Processes waiting for a chunk are let go once nothing is left to render or render again.
void releaseIdleWhenDone(JobRun& run) {
    if (!run.retry.empty() || run.dealt < static_cast<int>(run.workers.size()) || anyBusy(run)) return;
    for (Worker& w : run.workers)
        if (w.idle) closeInput(w);
}

// Gives an idle process work: a chunk a killed process left first, else its first share of the
// span, else the second half of the largest chunk still rendering, asked of the process rendering
// it ("end N"; the chunk follows its answer). With nothing to split, the process waits while
// others still render (one of them may die), else it is let go.
void handOutChunk(JobRun& run, Worker& w) {
    if (w.toChild < 0 || w.waiting) return;
    if (run.failed || stopping()) {
        closeInput(w);
        return;
    }
    if (!run.retry.empty()) {
        const int chunk = run.retry.back();
        run.retry.pop_back();
        sendChunk(run, w, chunk);
        return;
    }
    const int processes = static_cast<int>(run.workers.size());
    if (run.dealt < processes) {
        sendChunk(run, w, addChunk(run, firstShare(run.span, run.dealt++, processes)));
        return;
    }
    for (;;) {
        Worker* victim = nullptr;
        int64_t cut = 0, behind = 0;
        for (Worker& v : run.workers) {
            if (!v.busy || v.thief >= 0 || v.unsplittable || v.toChild < 0) continue;
            const FrameSpan& span = run.chunks[static_cast<std::size_t>(v.chunk)].span;
            const int64_t inFlight = span.first + v.chunkFramesDone;
            if (span.end - inFlight - 1 > behind) {
                behind = span.end - inFlight - 1;
                cut = splitPoint(inFlight, span.end);
                victim = &v;
            }
        }
        if (!victim) break;
        if (writeLine(victim->toChild, "end " + std::to_string(cut) + "\n")) {
            victim->thief = static_cast<int>(&w - run.workers.data());
            w.waiting = true;
            return;
        }
        victim->unsplittable = true;
    }
    w.idle = true;
    releaseIdleWhenDone(run);
}

// The first idle process still taking work gets it.
void wakeAnIdleWorker(JobRun& run) {
    for (Worker& w : run.workers)
        if (w.idle && w.toChild >= 0) {
            handOutChunk(run, w);
            return;
        }
}

// A process's answer to "end N": its chunk now ends at `end`. What it gave up goes to the process
// that asked; nothing given up (the chunk was on its last frame or already done), that one looks
// again.
void takeSplitAnswer(JobRun& run, Worker& victim, int64_t first, int64_t end) {
    const int asking = victim.thief;
    victim.thief = -1;
    if (asking < 0) return;
    Worker& thief = run.workers[static_cast<std::size_t>(asking)];
    thief.waiting = false;
    if (victim.busy && run.chunks[static_cast<std::size_t>(victim.chunk)].span.first == first) {
        FrameSpan& span = run.chunks[static_cast<std::size_t>(victim.chunk)].span;
        if (end < span.end) {
            const FrameSpan rest{end, span.end};
            span.end = end;
            const int chunk = addChunk(run, rest);
            if (thief.toChild >= 0 && !run.failed && !stopping()) {
                sendChunk(run, thief, chunk);
            } else {
                run.retry.push_back(chunk);
                wakeAnIdleWorker(run);
            }
            return;
        }
        victim.unsplittable = true;
    }
    handOutChunk(run, thief);
}

// A process the kernel killed: its chunk goes to another process, its frames are counted again
// when they are rendered again; a process waiting for its answer looks elsewhere.
void reassignChunk(JobRun& run, Worker& dead) {
    if (dead.thief >= 0) {
        Worker& thief = run.workers[static_cast<std::size_t>(dead.thief)];
        dead.thief = -1;
        thief.waiting = false;
        thief.idle = true;  // looks again below
    }
    if (dead.busy) {
        dead.busy = false;
        run.unitsDone -= dead.chunkFramesDone;
        run.retry.push_back(dead.chunk);
        const FrameSpan& span = run.chunks[static_cast<std::size_t>(dead.chunk)].span;
        std::fprintf(stderr, "velorin-capture: frames %lld-%lld go to another process\n",
                     static_cast<long long>(span.first), static_cast<long long>(span.end - 1));
    }
    for (Worker& w : run.workers)
        if (w.idle && w.toChild >= 0) handOutChunk(run, w);
}

void showLoading(JobRun& run, CaptureProgress& progress) {
    int least = LoadingScreen::kStepCount;
    for (const Worker& w : run.workers)
        if (!w.exited) least = std::min(least, w.loadingStep);
    if (least > run.shownStep) {
        run.shownStep = least;
        progress.loadingStep(least, LoadingScreen::kStepCount);
    }
    // Frames show once every process has loaded (the frames done by then included).
    if (!run.framesShown && least == LoadingScreen::kStepCount) {
        run.framesShown = true;
        progress.startFrames(static_cast<int>(run.units));
        if (run.unitsDone > 0) progress.frameDone(static_cast<int>(run.unitsDone), 0);
    }
}

void handleEvent(JobRun& run, Worker& w, const std::string& line, CaptureProgress& progress) {
    if (line.find("\"event\":\"loading\"") != std::string::npos) {
        w.loadingStep = static_cast<int>(jsonNumberField(line, "step"));
        if (w.loadingStep == LoadingScreen::kStepCount && !w.loaded) {
            w.loaded = true;
            w.loadedAt = SteadyClock::now();
        }
        showLoading(run, progress);
    } else if (line.find("\"event\":\"frame\"") != std::string::npos) {
        ++run.unitsDone;
        ++w.chunkFramesDone;
        if (run.framesShown)
            progress.frameDone(static_cast<int>(run.unitsDone), static_cast<int32_t>(jsonNumberField(line, "timeMs")));
    } else if (line.find("\"event\":\"end\"") != std::string::npos) {
        takeSplitAnswer(run, w, jsonNumberField(line, "first"), jsonNumberField(line, "end"));
    } else if (line.find("\"event\":\"next\"") != std::string::npos) {
        if (jsonNumberField(line, "status") > 0) run.failed = true;
        if (w.busy) {
            // The frames written are the chunk as this runner last knew it, every one counted.
            const FrameSpan& span = run.chunks[static_cast<std::size_t>(w.chunk)].span;
            if (jsonNumberField(line, "first") != span.first || jsonNumberField(line, "end") != span.end ||
                w.chunkFramesDone != span.count()) {
                std::fprintf(stderr, "velorin-capture: process %d wrote frames %ld-%ld of chunk %lld-%lld\n",
                             static_cast<int>(w.pid), jsonNumberField(line, "first"), jsonNumberField(line, "end") - 1,
                             static_cast<long long>(span.first), static_cast<long long>(span.end - 1));
                run.failed = true;
            }
        }
        w.busy = false;
        handOutChunk(run, w);
    }
}

// Reads what the processes print until every one has ended.
void superviseWorkers(JobRun& run, CaptureProgress& progress) {
    for (;;) {
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        for (Worker& w : run.workers)
            if (w.fromChild >= 0) {
                fds.push_back(pollfd{w.fromChild, POLLIN, 0});
                owners.push_back(&w);
            }
        if (fds.empty()) break;
        if (stopping() || run.failed)
            for (Worker& w : run.workers) closeInput(w);
        // A signal sent to this process alone (kill, a batch system) reaches the others too.
        if (stopping() && !run.stopPassedOn) {
            run.stopPassedOn = true;
            for (const Worker& w : run.workers)
                if (!w.exited) kill(w.pid, SIGTERM);
        }
        const int ready = poll(fds.data(), fds.size(), 1000);
        if (ready < 0 && errno != EINTR) break;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            Worker& w = *owners[i];
            char buffer[4096];
            const ssize_t n = read(w.fromChild, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(w.fromChild);
                w.fromChild = -1;
                closeInput(w);
                int status = 0;
                while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {}
                w.exited = true;
                cli::untrackChildProcess(w.slot);
                w.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                const bool killed = WIFSIGNALED(status) && !stopping();
                int alive = 0;
                for (const Worker& other : run.workers) alive += other.exited ? 0 : 1;
                if (killed && run.chunked && alive > 0) {
                    // Killed while loading or between chunks, nothing of it is lost; killed in a
                    // chunk, the chunk is rendered again.
                    std::fprintf(stderr, "velorin-capture: capture process %d was killed by signal %d (%s)\n",
                                 static_cast<int>(w.pid), WTERMSIG(status), strsignal(WTERMSIG(status)));
                    reassignChunk(run, w);
                } else if (w.status != 0 && !stopping()) {
                    run.failed = true;
                    if (WIFSIGNALED(status))
                        std::fprintf(stderr, "velorin-capture: capture process %d was killed by signal %d (%s)%s\n",
                                     static_cast<int>(w.pid), WTERMSIG(status), strsignal(WTERMSIG(status)),
                                     WTERMSIG(status) == SIGKILL ? "; out of memory? fewer --jobs need less" : "");
                    else
                        std::fprintf(stderr, "velorin-capture: capture process %d ended with %d\n",
                                     static_cast<int>(w.pid), w.status);
                }
                releaseIdleWhenDone(run);
                showLoading(run, progress);
                continue;
            }
            w.pending.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; (end = w.pending.find('\n')) != std::string::npos;) {
                handleEvent(run, w, w.pending.substr(0, end), progress);
                w.pending.erase(0, end + 1);
            }
        }
    }
}

void printJobsSummary(const CaptureOptions& o, const CaptureProgress& progress, const JobRun& run,
                      const JobLayout& layout, SteadyClock::time_point framesEnd) {
    double loadSum = 0.0, lastLoad = 0.0;
    int loaded = 0;
    for (const Worker& w : run.workers) {
        if (!w.loaded) continue;
        ++loaded;
        const double s = secondsBetween(run.start, w.loadedAt);
        loadSum += s;
        lastLoad = std::max(lastLoad, s);
    }
    const double meanLoad = loadSum / std::max(loaded, 1);
    // Each process renders from its own end of loading on: the frames' wall time is the mean of
    // those spans, the span every process has for frames.
    const double frameSeconds = secondsBetween(run.start, framesEnd) - meanLoad;
    const double fps = frameSeconds > 0.0 ? static_cast<double>(run.unitsDone) / frameSeconds : 0.0;
    const double whole = secondsBetween(run.start, SteadyClock::now());
    const std::string where = !o.sequence() ? o.outDir : o.videoPath.empty() ? o.framesDir : o.videoPath;
    if (progress.json()) {
        printJsonEvent(Json{{"event", "done"},
                            {"frames", run.unitsDone},
                            {"width", o.width},
                            {"height", o.height},
                            {"output", where},
                            {"processes", layout.processes},
                            {"threadsEach", layout.threadsEach},
                            {"chunks", run.chunks.size()},
                            {"loadingSeconds", roundedTo(meanLoad, 3)},
                            {"frameSeconds", roundedTo(frameSeconds, 3)},
                            {"framesPerSecond", roundedTo(fps, 3)},
                            {"seconds", roundedTo(whole, 3)}});
    } else if (!progress.quiet()) {
        std::printf(
            "velorin-capture: %lld frame(s) of %dx%d%s written to %s by %d processes of %d rasteriser "
            "thread(s)%s: loading %.1f s (the last %.1f s), frames %.1f s (%.3f fps), %.1f s in all\n",
            static_cast<long long>(run.unitsDone), o.width, o.height,
            o.sequence() ? (" at " + o.rate.text() + " fps").c_str() : "", where.c_str(), layout.processes,
            layout.threadsEach, run.chunked ? (" in " + std::to_string(run.chunks.size()) + " chunks").c_str() : "",
            meanLoad, lastLoad, frameSeconds, fps, whole);
    }
    std::fflush(stdout);
}

// The texture sets every process would otherwise decode for itself, cut once by the runner into
// memory they all map: a memory file the processes inherit.
struct SharedTextureRegion {
    int fd = -1;
    SharedTextureSets sets;
    const char* assetRoot = nullptr;
    WorkerGroup filler;

    bool open() {
        fd = memfd_create("velorin-texture-sets", MFD_CLOEXEC);
        const std::size_t size = sharedTextureSetsSize();
        void* base = fd >= 0 && ftruncate(fd, static_cast<off_t>(size)) == 0
                         ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                         : MAP_FAILED;
        if (base == MAP_FAILED) {
            close();
            return false;
        }
        sets = SharedTextureSets{static_cast<uint8_t*>(base), size};
        return true;
    }

    static void fill(int32_t, void* context) {
        SharedTextureRegion& self = *static_cast<SharedTextureRegion*>(context);
        fillSharedTextureSets(self.sets, self.assetRoot, usableCores());
    }

    // Behind the caller, while the processes start (they wait for a set that is not cut yet).
    void startFilling(const char* root) {
        assetRoot = root;
        if (sets.base) startWorkerGroup(filler, 1, fill, this);
    }

    void close() {
        if (filler.count > 0) joinWorkerGroup(filler);
        if (sets.base) munmap(sets.base, sets.size);
        if (fd >= 0) ::close(fd);
        sets = SharedTextureSets{};
        fd = -1;
    }
};

}  // namespace

void takeSharedTextureSets(int fd) {
    struct stat info {};
    if (fstat(fd, &info) == 0 && static_cast<std::size_t>(info.st_size) == sharedTextureSetsSize()) {
        void* base = mmap(nullptr, sharedTextureSetsSize(), PROT_READ, MAP_SHARED, fd, 0);
        if (base != MAP_FAILED)
            TextureSetPrefetch::takeSetsFrom(SharedTextureSets{static_cast<uint8_t*>(base), sharedTextureSetsSize()});
    }
    close(fd);  // the encoders this process starts need not hold it
}

int runCaptureJobs(const CaptureOptions& options, const std::string& assetsFolder, const std::string& soundtrack,
                   CaptureProgress& progress) {
    JobRun run;
    run.chunked = options.sequence();
    if (run.chunked) {
        run.span = options.frameRange.count() > 0 ? options.frameRange
                                                  : framesBetween(options.fromMs, options.toMs, options.rate);
        run.units = run.span.count();
    } else {
        run.units = static_cast<int64_t>(options.times.size());
    }
    const JobLayout layout =
        chooseJobLayout(options.jobs, usableCores(), run.units,
                        processesThatFit(captureFootprint(options.width, options.height, options.stereo)));
    if (layout.processes <= 1) return -1;

    // A first stop signal lets the processes end (each finishes or drops its chunk) and the chunks
    // go; a second one ends everything at once, the processes killed.
    const cli::DeferredStop endTogether;
    signal(SIGPIPE, SIG_IGN);

    std::error_code ec;
    if (!options.videoPath.empty()) {
        const fs::path out(options.videoPath);
        run.chunkDir =
            (out.parent_path() / ("." + out.filename().string() + ".jobs" + std::to_string(getpid()))).string();
        if (run.chunkDir.front() != '/' && out.parent_path().empty()) run.chunkDir = "./" + run.chunkDir;
        const cli::HoldStopSignals madeAndTracked;
        fs::create_directories(run.chunkDir, ec);
        run.chunkDirSlot = cli::trackTemporaryFolder(run.chunkDir);
        if (ec) {
            std::fprintf(stderr, "velorin-capture: cannot create %s: %s\n", run.chunkDir.c_str(), ec.message().c_str());
            return 1;
        }
    }
    SharedTextureRegion textures;
    textures.open();
    run.workers.resize(static_cast<std::size_t>(layout.processes));
    for (int i = 0; i < layout.processes; ++i) {
        const std::vector<std::string> args =
            run.chunked ? chunkWorkerArguments(options, assetsFolder, run.chunkDir, textures.fd)
                        : stillArguments(options, assetsFolder, timesOfProcess(options.times, i, layout.processes),
                                         textures.fd);
        Worker& worker = run.workers[static_cast<std::size_t>(i)];
        const cli::HoldStopSignals startedAndTracked;
        const bool started = startWorker(args, layout.threadsEach, run.chunked, textures.fd, worker);
        if (started) worker.slot = cli::trackChildProcess(worker.pid);
        if (!started) {
            std::fprintf(stderr, "velorin-capture: cannot start a capture process: %s\n", std::strerror(errno));
            run.failed = true;
            run.workers.resize(static_cast<std::size_t>(i));
            break;
        }
    }
    textures.startFilling(assetsFolder.c_str());
    superviseWorkers(run, progress);
    textures.close();
    const SteadyClock::time_point framesEnd = SteadyClock::now();
    if (run.framesShown) progress.endFrames();

    int code = 0;
    if (stopping()) {
        std::fprintf(stderr, "velorin-capture: interrupted; %lld of %lld frames were rendered, nothing joined\n",
                     static_cast<long long>(run.unitsDone), static_cast<long long>(run.units));
        code = cli::exitCodeForSignal(cli::stopSignal());
    } else if (run.failed || run.unitsDone != run.units) {
        std::fprintf(stderr, "velorin-capture: a capture process failed (%lld of %lld frames rendered)\n",
                     static_cast<long long>(run.unitsDone), static_cast<long long>(run.units));
        code = 1;
    } else if (!run.chunkDir.empty()) {
        // In frame order; each chunk is whole, as its process said (its encoder ended well and
        // every frame was counted), so it is joined without being probed again.
        std::vector<Chunk> ordered = run.chunks;
        std::sort(ordered.begin(), ordered.end(),
                  [](const Chunk& a, const Chunk& b) { return a.span.first < b.span.first; });
        CaptureOptions join = options;
        join.progress = ProgressMode::Quiet;
        std::vector<ChunkInfo> infos;
        for (const Chunk& c : ordered) {
            join.joinChunks.push_back(c.path);
            infos.push_back(ChunkInfo{c.span.first, c.span.count(), c.span.count(), options.rate.text()});
        }
        code = joinKnownChunks(join, soundtrack, infos);
    }
    if (!run.chunkDir.empty()) {
        fs::remove_all(run.chunkDir, ec);
        cli::untrackTemporaryPath(run.chunkDirSlot);
    }
    if (code == 0) printJobsSummary(options, progress, run, layout, framesEnd);
    return code;
}

}  // namespace velorin
