/*
 * Starts command-line programs for the tests with fork and exec, and hands back their exit codes
 * and output. A ToolProcess launches its child in the constructor, is polled through waitExit, and
 * kills and reaps whatever still runs when it is destroyed. The child's stderr goes to a file that
 * stderrText reads by path, so it can be looked at while the child runs. commandOutput instead
 * blocks until its command ends and collects stdout through a pipe.
 */
#include "tool_process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace velorin {

namespace {

// The pointers borrow the strings' own storage, so `args` must outlive the result and stay
// unchanged; exec finds the end by the null entry.
std::vector<char*> argvOf(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

ScratchDir::ScratchDir(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    // mkdtemp fills in the X's in place. On failure path_ stays empty, which callers can test and
    // the destructor skips.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string captureBinary() { return std::string(VELORIN_BINARY_DIR) + "/bin/velorin-capture"; }

std::string toolBinary(const std::string& name) { return std::string(VELORIN_BINARY_DIR) + "/bin/" + name; }

ToolProcess::ToolProcess(const std::vector<std::string>& args, const std::string& workDir,
                         const std::string& stderrPath, const char* pathOverride, const std::string& stdoutPath)
    : ToolProcess(ToolLaunch{"", args, workDir, stderrPath, stdoutPath, {}, pathOverride, false, 0, false}) {}

ToolProcess::ToolProcess(const ToolLaunch& launch) : stderrPath_(launch.stderrPath) {
    std::vector<std::string> full = {launch.binary.empty() ? captureBinary() : launch.binary};
    full.insert(full.end(), launch.args.begin(), launch.args.end());
    int input[2] = {-1, -1};
    // Close-on-exec keeps the child from holding the write end of its own stdin, which would hide
    // the end of input from it. The copy dup2 makes on descriptor 0 survives the exec.
    if (launch.inputPipe && pipe2(input, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        if (chdir(launch.workDir.c_str()) != 0) _exit(126);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        if (launch.pathOverride) setenv("PATH", launch.pathOverride, 1);
        for (const std::string& setting : launch.environment) {
            // Split at the first '=', so "A=b=c" sets A to "b=c".
            const std::size_t eq = setting.find('=');
            setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
        }
        // Signals as a shell leaves them for a foreground job, whatever the test runner did.
        for (int number : {SIGINT, SIGTERM, SIGHUP})
            ::signal(number, number == launch.ignoredSignal ? SIG_IGN : SIG_DFL);
        const int err = open(launch.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int devnull = open("/dev/null", O_RDWR);
        const int out =
            launch.stdoutPath.empty() ? devnull : open(launch.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(launch.inputPipe ? input[0] : devnull, 0);
        dup2(out, 1);
        dup2(err, 2);
        // Comes after the output files are opened, so they are opened with the original rights.
        // The user id goes last, since without root the groups could no longer be changed.
        if (launch.asNobody && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(125);
        std::vector<char*> argv = argvOf(full);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (launch.inputPipe) {
        close(input[0]);
        input_ = input[1];
    }
}

bool ToolProcess::writeInput(const std::string& text) {
    return input_ >= 0 && write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

void ToolProcess::closeInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
}

ToolProcess::~ToolProcess() {
    closeInput();
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
    }
}

void ToolProcess::signal(int number) {
    // Once reaped, the pid may belong to an unrelated process.
    if (pid_ > 0 && !reaped_) kill(pid_, number);
}

int ToolProcess::waitExit(int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!reaped_) {
        if (waitpid(pid_, &status_, WNOHANG) == pid_) {
            reaped_ = true;
            break;
        }
        // Checked after waitpid, so a timeout of 0 still polls once.
        if (std::chrono::steady_clock::now() >= end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -2;
}

std::string ToolProcess::stderrText() const { return readTextFile(stderrPath_); }

std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string commandOutput(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 1);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 2);
        std::vector<char*> argv = argvOf(args);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // With this copy of the write end open, read would never report the end of the output.
    close(fds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof(buffer))) > 0) out.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    // Waiting only after the pipe is drained keeps a child with much output from blocking on a
    // full pipe.
    waitpid(pid, &status, 0);
    return out;
}

}  // namespace velorin
