#pragma once

// How a tool ends on SIGINT, SIGTERM and SIGHUP: with exit code 128 + the signal, its temporary
// files and folders removed and its child processes killed, so that every output is either complete
// (it was renamed into place) or absent.
//
//   cli::installStopSignals("velorin-capture");      // first thing in main
//   const int slot = cli::trackTemporaryPath(temp);  // before the file is created
//   ...write temp, rename it into place...
//   cli::untrackTemporaryPath(slot);
//
// By default a signal ends the process at once, inside the handler (only async-signal-safe calls
// happen there: kill, waitpid, unlink, rmdir, write, _exit). A stretch of work that can stop cleanly
// (a sequence that finishes its video, a list of frames) holds a DeferredStop: the first signal then
// only sets stopRequested(), and a second one ends the process at once as above.

#include <sys/types.h>

#include <string>

namespace velorin {

namespace cli {

// The exit code of a tool ended by `signal`.
constexpr int exitCodeForSignal(int signal) { return 128 + signal; }

// Installs the handlers, replacing an inherited "ignore" for SIGINT and SIGTERM (a script's
// background job ignores SIGINT, yet `kill -INT` is meant to stop it). A SIGHUP started ignored stays
// ignored, so that `nohup` keeps working. Later libraries (SDL) leave handlers already set alone.
void installStopSignals(const char* toolName);

// Registers a path removed when a signal ends the process: a file, a symbolic link or an empty
// folder (folders tracked together are removed innermost first, whatever the order). Returns the
// slot for untrackTemporaryPath, or -1 when the table is full. Safe from any thread.
int trackTemporaryPath(const std::string& path);
// A folder removed together with the files directly in it (whoever made them: the chunk files of
// --jobs processes). Untracked with untrackTemporaryPath.
int trackTemporaryFolder(const std::string& path);
void untrackTemporaryPath(int slot);

// A child process killed (SIGKILL) and reaped when a signal ends the process; -1 when the table is full.
int trackChildProcess(pid_t pid);
void untrackChildProcess(int slot);

// True once a signal arrived while a DeferredStop was held; the signal's number, 0 before.
bool stopRequested();
int stopSignal();

class DeferredStop {
public:
    DeferredStop();
    ~DeferredStop();
    DeferredStop(const DeferredStop&) = delete;
    DeferredStop& operator=(const DeferredStop&) = delete;
};

// Around making something and tracking it (mkdtemp, then trackTemporaryPath; a spawn, then
// trackChildProcess): a signal meanwhile, on whichever thread, is acted on when the hold ends, so
// nothing is made that the handler does not know of.
class HoldStopSignals {
public:
    HoldStopSignals();
    ~HoldStopSignals();
    HoldStopSignals(const HoldStopSignals&) = delete;
    HoldStopSignals& operator=(const HoldStopSignals&) = delete;
};

}  // namespace cli

}  // namespace velorin
