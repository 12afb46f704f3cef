#include "stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace velorin {

namespace cli {

namespace {

constexpr int kPathSlots = 64;
// --jobs runs a process a core, and more on request.
constexpr int kChildSlots = 512;
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A slot is claimed (state 1) while its text is written and only read by the handler once it is
// published (state 2, or 3 for a folder to be emptied first), so a signal in the middle of a
// registration never sees half a path.
struct PathSlot {
    std::atomic<int> state{0};
    char path[PATH_MAX];
};
struct ChildSlot {
    std::atomic<pid_t> pid{0};
};

PathSlot gPaths[kPathSlots];
ChildSlot gChildren[kChildSlots];
std::atomic<int> gDeferring{0};
std::atomic<int> gStopSignal{0};
std::atomic<int> gHolding{0};
std::atomic<int> gHeldSignal{0};
const char* gToolName = "velorin";

void say(const char* text) {
    const ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

// Unlinks the files directly inside `path` with system calls alone (opendir allocates, which a
// signal handler must not).
void emptyFolder(const char* path) {
    const int dir = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    alignas(8) char buffer[4096];
    for (;;) {
        const long n = syscall(SYS_getdents64, dir, buffer, sizeof buffer);
        if (n <= 0) break;
        for (long at = 0; at < n;) {
            // struct linux_dirent64: inode (8), offset (8), record length (2), type (1), name.
            unsigned short length = 0;
            std::memcpy(&length, buffer + at + 16, sizeof length);
            const char* name = buffer + at + 19;
            if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) unlinkat(dir, name, 0);
            at += length;
        }
    }
    close(dir);
}

bool removePath(PathSlot& slot) {
    if (slot.state.load() == 3) {
        // A process killed a moment ago may leave a child (an encoder) that finishes its file
        // after we emptied the folder: try again for a while before giving up on it.
        for (int attempt = 0; attempt < 40; ++attempt) {
            emptyFolder(slot.path);
            if (rmdir(slot.path) == 0 || errno == ENOENT) return true;
            const timespec pause{0, 50 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        return false;
    }
    return unlink(slot.path) == 0 || rmdir(slot.path) == 0 || errno == ENOENT;
}

[[noreturn]] void endNow(int signal) {
    for (ChildSlot& child : gChildren) {
        const pid_t pid = child.pid.load();
        if (pid <= 0) continue;
        kill(pid, SIGKILL);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }
    // Each path is unlinked or, a folder, removed; passes repeat while one goes, since an inner
    // folder removed empties its parent.
    for (bool removed = true; removed;) {
        removed = false;
        for (PathSlot& slot : gPaths) {
            if (slot.state.load() < 2) continue;
            if (removePath(slot)) {
                slot.state.store(0);
                removed = true;
            }
        }
    }
    say(gToolName);
    say(signal == SIGINT ? ": interrupted\n" : signal == SIGHUP ? ": hung up\n" : ": terminated\n");
    _exit(exitCodeForSignal(signal));
}

void actOn(int signal) {
    if (gDeferring.load() > 0 && gStopSignal.load() == 0) {
        gStopSignal.store(signal);
        return;
    }
    endNow(gStopSignal.load() != 0 ? gStopSignal.load() : signal);
}

void onStopSignal(int signal) {
    const int savedErrno = errno;  // the interrupted code may be about to read it
    if (gHolding.load() > 0)
        gHeldSignal.store(signal);
    else
        actOn(signal);
    errno = savedErrno;
}

}  // namespace

void installStopSignals(const char* toolName) {
    gToolName = toolName;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
    for (int signal : kStopSignals) {
        struct sigaction before {};
        sigaction(signal, nullptr, &before);
        if (signal == SIGHUP && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
    // Unblocked too: a parent may have started us with them blocked.
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kStopSignals) sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

namespace {

int track(const std::string& path, int published) {
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kPathSlots; ++i) {
        int expected = 0;
        if (!gPaths[i].state.compare_exchange_strong(expected, 1)) continue;
        std::memcpy(gPaths[i].path, path.c_str(), path.size() + 1);
        gPaths[i].state.store(published);
        return i;
    }
    return -1;
}

}  // namespace

int trackTemporaryPath(const std::string& path) { return track(path, 2); }
int trackTemporaryFolder(const std::string& path) { return track(path, 3); }

void untrackTemporaryPath(int slot) {
    if (slot >= 0 && slot < kPathSlots) gPaths[slot].state.store(0);
}

int trackChildProcess(pid_t pid) {
    for (int i = 0; i < kChildSlots; ++i) {
        pid_t expected = 0;
        if (gChildren[i].pid.compare_exchange_strong(expected, pid)) return i;
    }
    return -1;
}

void untrackChildProcess(int slot) {
    if (slot >= 0 && slot < kChildSlots) gChildren[slot].pid.store(0);
}

bool stopRequested() { return gStopSignal.load() != 0; }
int stopSignal() { return gStopSignal.load(); }

DeferredStop::DeferredStop() { gDeferring.fetch_add(1); }

DeferredStop::~DeferredStop() {
    // A stop asked for meanwhile was the caller's to honour; from here on a signal ends at once.
    gDeferring.fetch_sub(1);
}

HoldStopSignals::HoldStopSignals() { gHolding.fetch_add(1); }

HoldStopSignals::~HoldStopSignals() {
    if (gHolding.fetch_sub(1) != 1) return;
    const int held = gHeldSignal.exchange(0);
    if (held != 0) actOn(held);
}

}  // namespace cli

}  // namespace velorin
