#include "capture_video.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "capture_frame.h"
#include "capture_output.h"
#include "render/window_config.h"
#include "progress.h"
#include "video_plan.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const char kSoundtrack[] = "demos/velorin/assets/velorin4.mp3";

volatile sig_atomic_t gStopRequested = 0;

void requestStop(int) { gStopRequested = 1; }

bool stderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

bool canCreateFileIn(const fs::path& dir) {
    const std::string probe = (dir / (".velorin-capture-probe" + std::to_string(getpid()))).string();
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

std::string partialVideoPath(const std::string& path) {
    const fs::path p(path);
    return (p.parent_path() / ("." + p.stem().string() + ".part" + std::to_string(getpid()) + p.extension().string()))
        .string();
}

// The encoder as a child with its own process group, so a Ctrl-C at the terminal reaches only us and
// we decide when the video ends. Returns the write end of its stdin, or -1.
int startEncoder(const std::vector<std::string>& args, pid_t* pid) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int spawned = posix_spawn(pid, args[0].c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(fds[0]);
    if (spawned != 0) {
        close(fds[1]);
        errno = spawned;
        return -1;
    }
    return fds[1];
}

bool writeAll(int fd, const uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Closes the encoder's input and waits for it to finish the file. True when it succeeded.
bool finishEncoder(int fd, pid_t pid) {
    close(fd);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class ProgressDisplay {
public:
    explicit ProgressDisplay(int total) : total_(total), start_(std::chrono::steady_clock::now()) {}
    void show(int done) {
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        const std::string line = progressLine(done, total_, elapsed);
        if (stderrIsTerminal()) {
            std::fprintf(stderr, "\r%s\033[K", line.c_str());
        } else if (done == total_ || std::chrono::duration<double>(now - lastPrinted_).count() >= 10.0) {
            // A log file gets a line now and then rather than a carriage-return stream.
            std::fprintf(stderr, "%s\n", line.c_str());
            lastPrinted_ = now;
        }
        std::fflush(stderr);
    }
    void end() {
        if (stderrIsTerminal()) std::fputc('\n', stderr);
    }

private:
    int total_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastPrinted_{};
};

std::string sequenceFrameName(int index) {
    char name[32];
    std::snprintf(name, sizeof(name), "%06d.png", index);
    return name;
}

}  // namespace

bool checkSequenceOutputs(const CaptureOptions& options, std::string& error) {
    if (!options.videoPath.empty()) {
        if (findExecutable("ffmpeg").empty()) {
            error = "ffmpeg is not installed (no ffmpeg on PATH); it is needed for --video";
            return false;
        }
        fs::path dir = fs::path(options.videoPath).parent_path();
        if (dir.empty()) dir = ".";
        std::error_code ec;
        if (fs::is_directory(options.videoPath, ec) || !fs::is_directory(dir, ec) || !canCreateFileIn(dir)) {
            error = "video file '" + options.videoPath + "' cannot be written";
            return false;
        }
    }
    if (!options.framesDir.empty() && !prepareOutputDirectory(options.framesDir, error)) return false;
    return true;
}

void showLoadingStep(int step) {
    if (stderrIsTerminal())
        std::fprintf(stderr, "\rloading %d/75\033[K%s", step, step == 75 ? "\n" : "");
    else if (step == 1 || step == 75)
        std::fprintf(stderr, "loading step %d/75\n", step);
    std::fflush(stderr);
}

int captureSequence(Demo& demo, const WindowConfig& config, const CaptureOptions& options,
                    std::vector<CaptureFrame>& frames) {
    const int total = sequenceFrameCount(options.fromMs, options.toMs, options.fps);
    const bool video = !options.videoPath.empty();
    std::string error;

    pid_t encoder = -1;
    int encoderInput = -1;
    std::string partial;
    if (video) {
        VideoEncoding encoding;
        encoding.ffmpegPath = findExecutable("ffmpeg");
        partial = partialVideoPath(options.videoPath);
        encoding.outputPath = partial;
        encoding.container = containerForPath(options.videoPath);
        encoding.width = config.windowWidth;
        encoding.height = config.windowHeight;
        encoding.fps = options.fps;
        encoding.fromMs = options.fromMs;
        encoding.frameCount = total;
        std::error_code ec;
        if (fs::is_regular_file(kSoundtrack, ec))
            encoding.audioPath = kSoundtrack;
        else
            std::fprintf(stderr, "velorin-capture: no soundtrack at %s, the video has no sound\n", kSoundtrack);
        signal(SIGPIPE, SIG_IGN);  // a dead encoder shows as a failed write, not as our death
        encoderInput = startEncoder(ffmpegArguments(encoding), &encoder);
        if (encoderInput < 0) {
            std::fprintf(stderr, "velorin-capture: cannot start ffmpeg: %s\n", std::strerror(errno));
            return 1;
        }
    }

    struct sigaction stop {};
    stop.sa_handler = requestStop;
    stop.sa_flags = SA_RESTART;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);

    std::vector<uint8_t> pixels(static_cast<std::size_t>(config.windowWidth) * config.windowHeight * 4);
    ProgressDisplay progress(total);
    progress.show(0);
    int32_t replayed = 0;
    int done = 0;
    bool failed = false;
    for (; done < total && !gStopRequested; ++done) {
        const int32_t t = sequenceFrameTime(options.fromMs, options.fps, done);
        const double renderMs = renderFrameAt(demo, config, t, replayed, pixels.data());
        if (video && !writeAll(encoderInput, pixels.data(), pixels.size())) {
            error = "ffmpeg stopped taking frames";
            failed = true;
            break;
        }
        std::string name;
        if (!options.framesDir.empty()) {
            name = sequenceFrameName(done);
            if (!writeFramePng(options.framesDir + "/" + name, config.windowWidth, config.windowHeight, pixels.data(),
                               error)) {
                failed = true;
                break;
            }
        }
        frames.push_back(CaptureFrame{t, renderMs, name});
        progress.show(done + 1);
    }
    progress.end();

    if (video) {
        const bool encoded = finishEncoder(encoderInput, encoder);
        if (encoded && done > 0 && std::rename(partial.c_str(), options.videoPath.c_str()) != 0) {
            error = "cannot rename " + partial + " to " + options.videoPath + ": " + std::strerror(errno);
            failed = true;
        } else if (!encoded && !failed && done > 0) {
            error = "ffmpeg could not write " + options.videoPath;
            failed = true;
        }
        std::error_code ec;
        fs::remove(partial, ec);
    }
    if (failed) {
        std::fprintf(stderr, "velorin-capture: %s\n", error.c_str());
        return 1;
    }
    if (gStopRequested) {
        std::fprintf(stderr, "velorin-capture: interrupted after %d of %d frames%s\n", done, total,
                     video && done > 0 ? (", " + options.videoPath + " holds them").c_str() : "");
        return 130;
    }
    return 0;
}
