/*
 * Runs programs for the capture tests by fork and exec, handing over argument vectors directly so
 * that no shell splits or expands them. ToolProcess keeps the child's pid and wait status; signal,
 * waitExit and the destructor consult reaped_ first, because the system may reuse a pid once it
 * has been waited for. Its error output goes through a file, while commandOutput reads a pipe to
 * its end and only then reaps the child.
 */
#include "tool_process.h"

#include <fcntl.h>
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

// The pointers refer into args, so that vector must outlive the exec call. The closing null marks
// the end of the list for execv and execvp.
std::vector<char*> argvOf(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

ScratchDir::ScratchDir(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    // mkdtemp fills in the six X in place. On failure path_ stays empty, which the destructor
    // takes as nothing to remove.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string captureBinary() { return std::string(VELORIN_BINARY_DIR) + "/bin/velorin-capture"; }

ToolProcess::ToolProcess(const std::vector<std::string>& args, const std::string& workDir,
                         const std::string& stderrPath, const char* pathOverride, const std::string& stdoutPath)
    : stderrPath_(stderrPath) {
    std::vector<std::string> full = {captureBinary()};
    full.insert(full.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ == 0) {
        if (chdir(workDir.c_str()) != 0) _exit(126);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        if (pathOverride) setenv("PATH", pathOverride, 1);
        const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int devnull = open("/dev/null", O_RDWR);
        const int out = stdoutPath.empty() ? devnull : open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(devnull, 0);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv = argvOf(full);
        execv(argv[0], argv.data());
        // Reached only when exec fails. _exit skips the exit handlers and stream buffers copied
        // from the test process, which exit would run and flush a second time.
        _exit(127);
    }
}

ToolProcess::~ToolProcess() {
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
    }
}

void ToolProcess::signal(int number) {
    if (pid_ > 0 && !reaped_) kill(pid_, number);
}

int ToolProcess::waitExit(int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!reaped_) {
        if (waitpid(pid_, &status_, WNOHANG) == pid_) {
            reaped_ = true;
            break;
        }
        // Checked after the poll, so a timeout of 0 still asks once whether the child has ended.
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
    // While the parent holds its own copy of the write end, read cannot see the end of the output.
    close(fds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof(buffer))) > 0) out.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

}  // namespace velorin
