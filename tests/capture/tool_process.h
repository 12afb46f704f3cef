#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace velorin {

// What to start: a tool, its arguments and where its output goes.
struct ToolLaunch {
    std::string binary;  // empty: velorin-capture
    std::vector<std::string> args;
    std::string workDir;
    std::string stderrPath;
    std::string stdoutPath;                // empty: nowhere
    std::vector<std::string> environment;  // "NAME=VALUE", set in the child
    const char* pathOverride = nullptr;    // the child's PATH when not null
    bool asNobody = false;                 // started as root: run as user and group 65534, whom chmod binds
    int ignoredSignal = 0;                 // started with this signal ignored (a script's background job, nohup)
    bool inputPipe = false;                // stdin a pipe the test writes (else /dev/null)
};

// velorin-capture (or another tool) as a child process: argv array, chosen working directory, no
// display, stderr kept in a file so the test can show it.
class ToolProcess {
public:
    explicit ToolProcess(const ToolLaunch& launch);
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
    // With `inputPipe`: writes to the child's stdin; closing it ends the child's input.
    bool writeInput(const std::string& text);
    void closeInput();

private:
    pid_t pid_ = -1;
    int input_ = -1;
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
std::string toolBinary(const std::string& name);  // build/bin/NAME
std::string readTextFile(const std::string& path);
// Runs a command given as argv and returns its stdout (for ffprobe).
std::string commandOutput(const std::vector<std::string>& args);

}  // namespace velorin
