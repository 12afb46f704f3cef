#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velorin {

// Drives the real demo program in tests: a private X server, the program as a child process with a
// chosen environment and working directory, and the window queries and key presses a user would make.

// An Xvfb of its own (so the screen size is the test's choice). Stopped when destroyed.
class VirtualScreen {
public:
    // `screens`: Xvfb -screen arguments, e.g. {"1920x1080x24"}; more than one gives a Xinerama
    // desktop with the first as primary.
    explicit VirtualScreen(const std::vector<std::string>& screens);
    ~VirtualScreen();
    bool ok() const { return display_.size() > 1; }
    const std::string& display() const { return display_; }

private:
    int pid_ = -1;
    std::string display_;
};

// A window manager (openbox) on a display: reparents windows into decorated frames and gives new
// windows the keyboard focus, as a desktop does. Stopped when destroyed.
class WindowManager {
public:
    explicit WindowManager(const std::string& display);
    ~WindowManager();
    // True once it has taken over the screen (it announces itself on the root window).
    bool ok() const { return ready_; }

private:
    int pid_ = -1;
    bool ready_ = false;
};

struct WindowInfo {
    unsigned long id = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// The velorin binary as a child process. Killed (and reaped) when destroyed if still running.
class DemoProcess {
public:
    // `env`: NAME=VALUE entries set on top of the test's environment; NAME= with nothing after the
    // sign removes the variable. The child runs in `workDir`, stdout+stderr go to a log file there.
    DemoProcess(const std::string& workDir, const std::vector<std::string>& env);
    ~DemoProcess();
    bool started() const { return pid_ > 0; }
    int pid() const { return pid_; }
    // The exit code, -2 for death by a signal, or -1 when still running after `timeoutMs`.
    int waitExit(int timeoutMs);
    bool running();
    std::string log() const;

private:
    int pid_ = -1;
    int status_ = 0;
    bool reaped_ = false;
    std::string logPath_;
};

// xdotool with DISPLAY set to `display`; returns its stdout.
std::string xdotool(const std::string& display, const std::string& args);
// Visible application windows whose title is exactly `title`: top-level ones, or the clients inside
// a window manager's frames. Position and size are the client area's, in root coordinates.
std::vector<WindowInfo> findWindows(const std::string& display, const std::string& title);
// Waits up to `timeoutMs` for a visible window titled `title` that `accept` likes.
bool waitForWindow(const std::string& display, const std::string& title, int timeoutMs, WindowInfo* found,
                   const std::function<bool(const WindowInfo&)>& accept = {});
// The window that has the keyboard focus (0 when none).
unsigned long focusedWindow(const std::string& display);
// Replaces the server's resource database (what xrdb would load), e.g. "Xft.dpi:\t144\n".
void setResources(const std::string& display, const std::string& resources);
// Sends the window manager's close request (what the close box does).
void requestClose(const std::string& display, unsigned long window);
// Gives `window` the keyboard focus and types the xdotool key names in `keys` into it.
void typeKeys(const std::string& display, unsigned long window, const std::string& keys);
// Types the keys into whichever window has the focus, as a user at the keyboard would.
void pressKeys(const std::string& display, const std::string& keys);

// A fresh empty directory under the test temp dir.
std::string makeTempDir(const std::string& name);
// Writes `seconds` of a 440 Hz sine as an MP3 file.
bool writeToneMp3(const std::string& path, double seconds);
// Creates demos/velorin/assets/ under `workDir` and returns the music file path in it.
std::string musicPathIn(const std::string& workDir);

// Path of the demo executable of this build.
std::string demoBinary();
// Environment every run shares: software GL at the version the demo asks for.
std::vector<std::string> baseEnvironment(const std::string& display);

extern const char kTitle[];

}  // namespace velorin
