/*
 * Runs the X server, the window manager and the demo as forked children and watches them through X
 * requests, a log file and exit statuses. A VirtualScreen comes first, as its display name is what
 * the other calls take; a DemoProcess is then started on it, waitForWindow polls for its windows,
 * and the key and close functions act on the ids found. Window queries open a connection and close
 * it again, so no connection is kept between calls. The process classes own their child and end
 * and reap it on destruction. Scratch folders share one root per process, removed at normal exit.
 */
#include "program_harness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <lame/lame.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace velorin {

const char kTitle[] = "Velorin, by Korvex & Tamblin";

namespace {

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A steady clock keeps timeouts right when the system time is changed.
long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Blocks until the server reports its display number or closes the pipe. On failure display_ stays
// empty, which makes ok() false.
VirtualScreen::VirtualScreen(const std::vector<std::string>& screens) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        // With -displayfd the server picks a free display number itself. -noreset keeps root
        // window properties, such as those from setResources, after the last client disconnects;
        // the helpers here connect and disconnect all the time.
        std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-noreset"};
        if (screens.size() > 1) args.push_back("+xinerama");
        for (size_t i = 0; i < screens.size(); ++i) {
            args.push_back("-screen");
            args.push_back(std::to_string(i));
            args.push_back(screens[i]);
        }
        std::vector<char*> argv;
        // The pointers refer to the strings in args, which therefore must not change from here to
        // execvp.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execvp("Xvfb", argv.data());
        // _exit skips the static destructors copied from the parent, among them the one that
        // deletes the scratch folder.
        _exit(127);
    }
    // The parent must drop its write end, or the read below would wait forever if Xvfb ended
    // without writing.
    close(fds[1]);
    char buffer[32] = {};
    size_t used = 0;
    // Xvfb writes the display number once it accepts connections.
    while (used < sizeof(buffer) - 1) {
        // The number may arrive in pieces, so reading goes on to the newline. One byte stays zero
        // as the terminator for atoi.
        const ssize_t n = read(fds[0], buffer + used, sizeof(buffer) - 1 - used);
        if (n <= 0) break;
        used += static_cast<size_t>(n);
        if (std::memchr(buffer, '\n', used)) break;
    }
    close(fds[0]);
    // For example, "99\n" becomes ":99".
    if (used > 0 && buffer[0] >= '0' && buffer[0] <= '9') display_ = ":" + std::to_string(std::atoi(buffer));
}

VirtualScreen::~VirtualScreen() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

WindowManager::WindowManager(const std::string& display) {
    pid_ = fork();
    if (pid_ == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid_ < 0) return;
    // An EWMH window manager names its check window on the root once it manages the screen.
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return;
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    // Up to 200 tries with 50 ms between them, so about ten seconds before ready_ is left false.
    for (int i = 0; i < 200 && !ready_; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // A property that is not set yet still gives Success, but with null data, hence both
        // conditions.
        if (XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                               &data) == Success &&
            data) {
            ready_ = count == 1;
            XFree(data);
        }
        if (!ready_) sleepMs(50);
    }
    XCloseDisplay(x);
}

WindowManager::~WindowManager() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

DemoProcess::DemoProcess(const std::string& workDir, const std::vector<std::string>& env) {
    logPath_ = workDir + "/program.log";
    const std::string binary = demoBinary();
    pid_ = fork();
    if (pid_ == 0) {
        // started() tells only that the fork worked. A failed chdir or exec shows up later, as
        // exit code 126 or 127 from waitExit.
        if (chdir(workDir.c_str()) != 0) _exit(126);
        // Entries apply in order and the last one wins: "SDL_AUDIODRIVER=dummy" followed by
        // "SDL_AUDIODRIVER=disk" leaves disk. The split is at the first equals sign, so a value
        // may contain more of them.
        for (const std::string& entry : env) {
            const size_t eq = entry.find('=');
            const std::string name = entry.substr(0, eq);
            const std::string value = entry.substr(eq + 1);
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        // Opened after the chdir, so workDir has to be an absolute path for the parent and the
        // child to mean the same file.
        const int log = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, 1);
        dup2(log, 2);
        const int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, 0);
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

DemoProcess::~DemoProcess() {
    // Once reaped, the pid may belong to another process and must not be signalled. SIGKILL cannot
    // be ignored, so the wait that follows ends.
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
    }
}

bool DemoProcess::running() {
    if (pid_ <= 0 || reaped_) return false;
    // WNOHANG gives 0 while the child lives. The status can be collected once, so reaped_ records
    // that status_ is final.
    if (waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
    return !reaped_;
}

// The loop calls running() before it looks at the clock, so a child that has already ended is
// recognised even with a timeout of 0. After a timeout the child is left running.
int DemoProcess::waitExit(int timeoutMs) {
    const long long end = nowMs() + timeoutMs;
    while (running() && nowMs() < end) sleepMs(20);
    if (!reaped_) return -1;
    if (WIFEXITED(status_)) return WEXITSTATUS(status_);
    return -2;
}

std::string DemoProcess::log() const {
    std::ifstream in(logPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string xdotool(const std::string& display, const std::string& args) {
    // The line goes through the shell, so callers must quote whatever the shell would interpret.
    const std::string command = "DISPLAY=" + display + " xdotool " + args + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof(buffer), pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

namespace {

std::string windowTitle(Display* x, ::Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    const Atom netName = XInternAtom(x, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    // The length is in 32-bit units, so 1024 allows 4096 bytes of title. Windows without this
    // UTF-8 property fall back to the older WM_NAME below.
    if (XGetWindowProperty(x, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(x, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

}  // namespace

// Windows come and go while the tests look at them; a request about a window that has just gone
// must not end the test process (Xlib's default handler exits).
static int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

namespace {

// The viewable windows titled `title` at or below `window`, down to a window manager's frames.
void collectWindows(Display* x, ::Window window, const std::string& title, int depth,
                    std::vector<WindowInfo>& windows) {
    XWindowAttributes attributes{};
    // Children of a window that is not viewable are not viewable either, so the whole branch can
    // be skipped. The first condition also covers a window that has just vanished.
    if (!XGetWindowAttributes(x, window, &attributes) || attributes.map_state != IsViewable) return;
    if (windowTitle(x, window) == title) {
        WindowInfo info;
        info.id = window;
        ::Window unused = 0;
        // The position in the attributes is relative to the parent, which may be a frame;
        // translating the origin gives root coordinates.
        XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &info.x, &info.y, &unused);
        info.width = attributes.width;
        info.height = attributes.height;
        windows.push_back(info);
        return;
    }
    if (depth == 0) return;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, window, &root, &parent, &children, &count)) return;
    // Starting from depth 2, a top-level window, its children and its grandchildren are examined,
    // and nothing deeper.
    for (unsigned int i = 0; i < count; ++i) collectWindows(x, children[i], title, depth - 1, windows);
    if (children) XFree(children);
}

}  // namespace

std::vector<WindowInfo> findWindows(const std::string& display, const std::string& title) {
    // Straight from the X server, with their root position.
    std::vector<WindowInfo> windows;
    // The handler applies to the whole process and stays installed after this call.
    XSetErrorHandler(ignoreXErrors);
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return windows;
    ::Window root = DefaultRootWindow(x), parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x, root, &root, &parent, &children, &count)) {
        // A top-level window, or a frame holding the client (openbox nests it two levels down).
        for (unsigned int i = 0; i < count; ++i) collectWindows(x, children[i], title, 2, windows);
        if (children) XFree(children);
    }
    XCloseDisplay(x);
    return windows;
}

// The result can also be 1, X's PointerRoot, when the focus follows the pointer.
unsigned long focusedWindow(const std::string& display) {
    XSetErrorHandler(ignoreXErrors);
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return 0;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    XCloseDisplay(x);
    return focus;
}

bool waitForWindow(const std::string& display, const std::string& title, int timeoutMs, WindowInfo* found,
                   const std::function<bool(const WindowInfo&)>& accept) {
    const long long end = nowMs() + timeoutMs;
    // Looks at least once, even with a timeout of 0.
    do {
        for (const WindowInfo& w : findWindows(display, title)) {
            if (!accept || accept(w)) {
                if (found) *found = w;
                return true;
            }
        }
        sleepMs(100);
    } while (nowMs() < end);
    return false;
}

void requestClose(const std::string& display, unsigned long window) {
    XSetErrorHandler(ignoreXErrors);
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(x, window, False, NoEventMask, &event);
    XFlush(x);
    XCloseDisplay(x);
}

void setResources(const std::string& display, const std::string& resources) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return;
    XChangeProperty(x, DefaultRootWindow(x), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
    // Waits until the server has handled the change, so a program started next reads the new
    // values.
    XSync(x, False);
    XCloseDisplay(x);
}

void typeKeys(const std::string& display, unsigned long window, const std::string& keys) {
    // Waits for the focus to arrive; otherwise the first keys could go to the window that had it
    // before.
    xdotool(display, "windowfocus --sync " + std::to_string(window));
    pressKeys(display, keys);
}

void pressKeys(const std::string& display, const std::string& keys) {
    // One key at a time with a pause: toolkits handle focus moves between events.
    std::istringstream names(keys);
    std::string key;
    // Any run of blanks separates names, so an empty choice in the middle of a key sequence does
    // no harm.
    while (names >> key) {
        xdotool(display, "key " + key);
        sleepMs(80);
    }
}

namespace {

// Removes this process's scratch folder when the test program ends.
struct ScratchRoot {
    std::string path;
    ~ScratchRoot() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

std::string makeTempDir(const std::string& name) {
    // Constructed on the first call and destroyed at normal exit, when it removes the root with
    // every folder made below it.
    static ScratchRoot scratch;
    const char* base = std::getenv("TMPDIR");
    const std::string root =
        std::string(base && *base ? base : "/tmp") + "/velorin-platform-" + std::to_string(getpid());
    scratch.path = root;
    const std::string dir = root + "/" + name;
    // Asking for the same name again deletes what the earlier call's folder held.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string musicPathIn(const std::string& workDir) {
    const std::string assets = workDir + "/demos/velorin/assets";
    std::filesystem::create_directories(assets);
    return assets + "/velorin4.mp3";
}

bool writeToneMp3(const std::string& path, double seconds) {
    const int rate = 44100;
    const int samples = static_cast<int>(seconds * rate);
    std::vector<short> pcm(samples);
    for (int i = 0; i < samples; ++i)
        pcm[i] = static_cast<short>(12000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate));
    lame_global_flags* lame = lame_init();
    if (!lame) return false;
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    // LAME's worst case for one encode call is 1.25 times the samples plus 7200 bytes; the rest
    // leaves room for the flush. Half a second is 22050 samples, giving 34762 + 16384 = 51146
    // bytes.
    std::vector<unsigned char> mp3(static_cast<size_t>(1.25 * samples + 7200) + 16384);
    int size = lame_encode_buffer(lame, pcm.data(), pcm.data(), samples, mp3.data(), static_cast<int>(mp3.size()));
    if (size >= 0) {
        // The encoder holds back its last samples, so the flush appends them after the first size
        // bytes. A failed flush turns size negative and meets the same check as a failed encode.
        const int tail = lame_encode_flush(lame, mp3.data() + size, static_cast<int>(mp3.size()) - size);
        size = tail >= 0 ? size + tail : -1;
    }
    lame_close(lame);
    if (size <= 0) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(mp3.data()), size);
    return static_cast<bool>(out);
}

std::string demoBinary() { return std::string(VELORIN_BINARY_DIR) + "/bin/velorin"; }

// DemoProcess removes variables whose value is empty, so these entries also keep a Wayland session
// of the host away from the program. Callers append their own entries to override the ones here.
std::vector<std::string> baseEnvironment(const std::string& display) {
    // The offscreen context of GL tests in the same process sets SDL_VIDEODRIVER; the program must
    // pick the X11 driver itself.
    return {"DISPLAY=" + display,
            "WAYLAND_DISPLAY=",
            "SDL_VIDEODRIVER=",
            "MESA_GL_VERSION_OVERRIDE=4.6COMPAT",
            "MESA_GLSL_VERSION_OVERRIDE=460",
            "LIBGL_ALWAYS_SOFTWARE=1",
            "SDL_AUDIODRIVER=dummy",
            "GTK_THEME=Adwaita",
            "NO_AT_BRIDGE=1"};
}

}  // namespace velorin
