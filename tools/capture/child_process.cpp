/*
 * Runs one program to its end and hands back its exit status, appending its output to the caller's
 * string when one is given. The order is fixed: spawn and track the child, close our write end,
 * read until the output ends, then wait for the exit and untrack.
 */
#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "stop_signals.h"

extern char** environ;

namespace velorin {

int runProgram(const std::vector<std::string>& args, std::string* out) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out) posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int slot = -1;
    int spawned = 0;
    {
        // A signal that ends us ends the child too (ffmpeg would otherwise go on writing).
        const cli::HoldStopSignals startedAndTracked;
        spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
        if (spawned == 0) slot = cli::trackChildProcess(pid);
    }
    posix_spawn_file_actions_destroy(&actions);
    // While we still held a write end, the read below would never see the output end.
    close(fds[1]);
    // Reading comes before waiting, because a child with more output than the pipe holds would
    // block and never exit.
    if (spawned == 0 && out) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out->append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (spawned != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) {
            cli::untrackChildProcess(slot);
            return -1;
        }
    cli::untrackChildProcess(slot);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace velorin
