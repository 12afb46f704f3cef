/*
 * Renders a span of frames and feeds them to an ffmpeg child over a pipe, to numbered PNG files,
 * or to both. For each frame captureSequence takes a buffer from a FrameWriter, renders into it
 * and submits a write that another thread carries out. At the end the writer must be drained
 * before the pipe closes, and the encoder must exit before its part file gets the final name. A
 * failed write, a refused frame or a stop request ends the loop early, and the same closing steps
 * follow.
 */
#include "capture_video.h"
#include "demo/demo.h"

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
#include "frame_writer.h"
#include "render/diagnostics/pass_profile.h"
#include "render/window_config.h"
#include "stop_signals.h"
#include "video_formats.h"
#include "video_plan.h"

extern char** environ;

namespace velorin {

namespace fs = std::filesystem;

namespace {

std::string partialVideoPath(const std::string& path) {
    // out/clip.mp4 in process 4321 becomes out/.clip.part4321.mp4. Staying in the same directory
    // lets the later rename replace the target in one step, and the pid keeps parallel captures
    // apart.
    const fs::path p(path);
    return (p.parent_path() / ("." + p.stem().string() + ".part" + std::to_string(getpid()) + p.extension().string()))
        .string();
}

// The encoder as a child with its own process group, so a Ctrl-C at the terminal reaches only us and
// we decide when the video ends. Returns the write end of its stdin, or -1.
int startEncoder(const std::vector<std::string>& args, pid_t* pid) {
    int fds[2];
    // Close-on-exec keeps the write end out of the encoder, which would otherwise hold its own
    // input open and never see it end. The copy that dup2 makes onto stdin does not carry the
    // flag.
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    // Ignored signals stay ignored across exec, and captureSequence ignores SIGPIPE before it
    // calls this, so the child is put back to the defaults.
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
    // With our copy of the read end gone, a write fails once the encoder has died instead of
    // blocking on a full pipe.
    close(fds[0]);
    if (spawned != 0) {
        close(fds[1]);
        // posix_spawn returns its error rather than setting errno, and the caller prints errno.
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
    // Closing comes first: the encoder reads until its input ends, so waiting with the pipe open
    // could last forever.
    close(fd);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int captureSequence(Demo& demo, const WindowConfig& config, const CaptureOptions& options,
                    const std::string& soundtrack, CaptureProgress& progress, std::vector<CaptureFrame>& frames,
                    const std::function<bool(int64_t)>& mayStart) {
    // An explicit frame range wins over the times; chunk workers pass their share this way.
    const FrameSpan span =
        options.frameRange.count() > 0 ? options.frameRange : framesBetween(options.fromMs, options.toMs, options.rate);
    const int total = span.count();
    const bool video = !options.videoPath.empty();
    std::string error;

    pid_t encoder = -1;
    int encoderInput = -1;
    std::string partial;
    int partialSlot = -1, encoderSlot = -1;
    // A first signal ends the sequence after the frame in flight and still finishes the video (its
    // playable prefix); a second one kills the encoder and removes the part file.
    const cli::DeferredStop finishTheVideo;
    if (video) {
        VideoEncoding encoding;
        encoding.ffmpegPath = findExecutable("ffmpeg");
        partial = partialVideoPath(options.videoPath);
        encoding.outputPath = partial;
        encoding.container = containerForPath(options.videoPath);
        encoding.codec = &kVideoCodecs[options.codec];
        encoding.pixelFormat = &kPixelFormats[options.pixelFormat];
        encoding.crf = options.crf;
        encoding.width = config.windowWidth;
        encoding.height = config.windowHeight;
        encoding.rate = options.rate;
        encoding.frames = span;
        if (options.audio) encoding.audioPath = soundtrack;
        signal(SIGPIPE, SIG_IGN);  // a dead encoder shows as a failed write, not as our death
        const cli::HoldStopSignals startedAndTracked;
        partialSlot = cli::trackTemporaryPath(partial);
        encoderInput = startEncoder(ffmpegArguments(encoding), &encoder);
        if (encoderInput >= 0) encoderSlot = cli::trackChildProcess(encoder);
        if (encoderInput < 0) {
            std::fprintf(stderr, "velorin-capture: cannot start ffmpeg: %s\n", std::strerror(errno));
            return 1;
        }
    }

    const std::size_t frameBytes = static_cast<std::size_t>(config.windowWidth) * config.windowHeight * 4;
    FrameWriter writer(frameBytes);
    progress.startFrames(total);
    DemoSeek seek;
    int done = 0;
    bool failed = false;
    for (; done < total && !cli::stopRequested(); ++done) {
        const int64_t frame = span.first + done;
        if (mayStart && !mayStart(frame)) break;
        const int32_t t = frameTime(frame, options.rate);
        uint8_t* pixels = writer.nextBuffer();
        // nextBuffer may have waited for an earlier write, so a failure is looked for after it and
        // before another frame is rendered.
        if (writer.failed()) break;
        if (options.profile) beginProfiledFrame();
        const double renderMs = renderFrameAt(demo, config, t, seek, pixels);
        // The write may run after this iteration has moved on, so it takes name and pixels by
        // value; what it takes by reference is declared before the writer and outlives it.
        const std::string name = options.framesDir.empty() ? "" : sequenceFileName(options.framePattern, frame);
        // Written while the next frame renders: first to the encoder, then as a picture file.
        writer.submit([&, name, pixels](std::string& why) {
            if (video && !writeAll(encoderInput, pixels, frameBytes)) {
                why = "ffmpeg stopped taking frames";
                return false;
            }
            return name.empty() ||
                   writeFramePng(options.framesDir + "/" + name, config.windowWidth, config.windowHeight, pixels, why);
        });
        frames.push_back(CaptureFrame{t, renderMs, name, {}});
        if (options.profile) {
            // The wait sits between the begin and end calls so that this frame's own write falls
            // within its profile; profiled frames are therefore not written alongside the next
            // render.
            awaitProfiledWrite(writer);
            endProfiledFrame(frames.back().profile);
        }
        progress.frameDone(done + 1, t);
    }
    if (!writer.finish(error)) failed = true;
    progress.endFrames();

    if (video) {
        const bool encoded = finishEncoder(encoderInput, encoder);
        cli::untrackChildProcess(encoderSlot);
        // A video already at the target stays untouched unless the encoder exited with 0 and at
        // least one frame was submitted.
        if (encoded && done > 0 && std::rename(partial.c_str(), options.videoPath.c_str()) != 0) {
            error = "cannot rename " + partial + " to " + options.videoPath + ": " + std::strerror(errno);
            failed = true;
        } else if (!encoded && !failed && done > 0) {
            // An earlier failure keeps its own message, and with no frames at all the encoder's
            // exit status does not count as a failure.
            error = "ffmpeg could not write " + options.videoPath;
            failed = true;
        }
        std::error_code ec;
        fs::remove(partial, ec);
        cli::untrackTemporaryPath(partialSlot);
    }
    if (failed) {
        std::fprintf(stderr, "velorin-capture: %s\n", error.c_str());
        return 1;
    }
    // A failure is reported ahead of a stop signal, and a sequence cut short by mayStart alone
    // returns 0.
    if (cli::stopRequested()) {
        std::fprintf(stderr, "velorin-capture: interrupted after %d of %d frames%s\n", done, total,
                     video && done > 0 ? (", " + options.videoPath + " holds them").c_str() : "");
        return cli::exitCodeForSignal(cli::stopSignal());
    }
    return 0;
}

}  // namespace velorin
