#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace velorin {

// velorin-capture as a child process: argv array, chosen working directory, no display, stderr
// kept in a file so the test can show it.
class ToolProcess {
public:
    // `pathOverride`: when not null, the child's PATH (to hide programs from the tool).
    // `stdoutPath`: when not empty, where the child's standard output goes (else nowhere).
    ToolProcess(const std::vector<std::string>& args, const std::string& workDir, const std::string& stderrPath,
                const char* pathOverride = nullptr, const std::string& stdoutPath = "");
    ~ToolProcess();
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    void signal(int number);
    // Exit code; -2 after death by a signal; -1 when still running after `timeoutMs`.
    int waitExit(int timeoutMs);
    std::string stderrText() const;

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    std::string stderrPath_;
};

// A fresh directory under /tmp, removed with its contents when the object goes.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string captureBinary();
std::string readTextFile(const std::string& path);
// Runs a command given as argv and returns its stdout (for ffprobe).
std::string commandOutput(const std::vector<std::string>& args);

}  // namespace velorin
