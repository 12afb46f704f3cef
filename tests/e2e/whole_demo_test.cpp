// The real demo from its setup dialog to its own end: 480p, "Low", windowed, chosen with the
// keyboard; a look at the window about 15 s into the music; the end after 177 s with exit code 0.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (None, Bool) that gtest uses as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "program_harness.h"

namespace velorin {

namespace fs = std::filesystem;

namespace {

using Steady = std::chrono::steady_clock;

constexpr int kDialogTimeoutMs = 120000;
constexpr int kLoadTimeoutMs = 1800000;  // loading on a busy software renderer
constexpr double kDemoSeconds = 177.0;
constexpr double kLookFromSeconds = 10.0;
constexpr double kLookUntilSeconds = 22.0;
constexpr double kLastShotSettledSeconds = 142.0;  // the railway shot starts at 131.5 s
const std::string kScreenshotPath = std::string(VELORIN_BINARY_DIR) + "/tests/e2e_screenshot_15s.ppm";
const std::string kMemoryCurvePath = std::string(VELORIN_BINARY_DIR) + "/tests/e2e_resident_memory.csv";
const std::string kCardPath =
    std::string(VELORIN_SOURCE_DIR) + "/demos/velorin/assets/textures/overlay_description.png";

bool isDialog(const WindowInfo& w) { return w.width == 400 && w.height == 200; }
bool isDemoWindow(const WindowInfo& w) { return !isDialog(w); }

double secondsSince(Steady::time_point start) { return std::chrono::duration<double>(Steady::now() - start).count(); }

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// What the window shows, read from the X server.
bool grabWindow(const std::string& display, unsigned long window, Picture& picture) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return false;
    XWindowAttributes attributes{};
    XGetWindowAttributes(x, window, &attributes);
    XImage* image = XGetImage(x, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) {
        XCloseDisplay(x);
        return false;
    }
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<unsigned char>(((pixel >> shift) & mask) * 255 / (mask ? mask : 1));
    };
    for (int py = 0; py < picture.height; ++py) {
        for (int px = 0; px < picture.width; ++px) {
            const unsigned long pixel = XGetPixel(image, px, py);
            unsigned char* out = &picture.rgb[(static_cast<std::size_t>(py) * picture.width + px) * 3];
            out[0] = channel(pixel, image->red_mask);
            out[1] = channel(pixel, image->green_mask);
            out[2] = channel(pixel, image->blue_mask);
        }
    }
    XDestroyImage(image);
    XCloseDisplay(x);
    return true;
}

void writePpm(const std::string& path, const Picture& picture) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
}

double luminance(const unsigned char* p) { return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]; }

Picture loadCard() {
    Picture card;
    int n = 0;
    unsigned char* mask = stbi_load(kCardPath.c_str(), &card.width, &card.height, &n, 3);
    if (!mask) return Picture{};
    card.rgb.assign(mask, mask + static_cast<std::size_t>(card.width) * card.height * 3);
    stbi_image_free(mask);
    return card;
}

// Mean luminances of a window picture: away from the card's line of text, on its letters (the
// card's mask stretched over the window, as the overlay draws it) and between them.
struct Look {
    double scene = 0, text = 0, around = 0;
    double sceneHighlight = 0;  // the 99th percentile of the scene's luminance: the lamps and their glow
    double cardContrast() const { return text - around; }
};

Look lookAt(const Picture& picture, const Picture& card) {
    auto maskAt = [&](int x, int y) {
        const int mx = std::min(card.width - 1, x * card.width / picture.width);
        const int my = std::min(card.height - 1, y * card.height / picture.height);
        return card.at(mx, my)[0];
    };
    int textTop = picture.height, textBottom = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (maskAt(x, y) > 200) {
                textTop = std::min(textTop, y);
                textBottom = std::max(textBottom, y);
            }
    double sums[3] = {0, 0, 0};
    int counts[3] = {0, 0, 0};
    std::vector<double> scene;
    for (int y = 0; y < picture.height; ++y) {
        const bool textRows = y >= textTop - 3 && y <= textBottom + 3;
        for (int x = 0; x < picture.width; ++x) {
            const int m = maskAt(x, y);
            const int kind = !textRows ? 0 : m > 200 ? 1 : m == 0 ? 2 : -1;
            if (kind < 0) continue;
            const double l = luminance(picture.at(x, y));
            sums[kind] += l;
            ++counts[kind];
            if (kind == 0) scene.push_back(l);
        }
    }
    Look look;
    look.scene = counts[0] ? sums[0] / counts[0] : 0;
    look.text = counts[1] ? sums[1] / counts[1] : 0;
    look.around = counts[2] ? sums[2] / counts[2] : 0;
    if (!scene.empty()) {
        auto p99 = scene.begin() + static_cast<std::ptrdiff_t>(scene.size() * 99 / 100);
        std::nth_element(scene.begin(), p99, scene.end());
        look.sceneHighlight = *p99;
    }
    return look;
}

// Grows while the program writes its sound; true once a sample is not silence.
class AudioWatch {
public:
    explicit AudioWatch(std::string path) : path_(std::move(path)) {}
    bool heard() {
        if (heard_) return true;
        std::ifstream in(path_, std::ios::binary);
        in.seekg(checked_);
        char buffer[65536];
        while (!heard_ && in.read(buffer, sizeof(buffer)).gcount() > 0) {
            const std::streamsize n = in.gcount();
            for (std::streamsize k = 0; k < n && !heard_; ++k) heard_ = buffer[k] != 0;
            checked_ += n;
        }
        return heard_;
    }

private:
    std::string path_;
    std::streamoff checked_ = 0;
    bool heard_ = false;
};

// Resident memory of a running process in KiB (VmRSS), 0 once it is gone.
long residentKiB(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// The resident-memory curve from the start of the music, one sample a second.
struct MemoryCurve {
    std::vector<std::pair<double, long>> samples;  // seconds since the music started, KiB
    void sample(double at, int pid) {
        if (samples.empty() || at - samples.back().first >= 1.0) {
            const long kib = residentKiB(pid);
            if (kib > 0) samples.emplace_back(at, kib);
        }
    }
    long start() const { return samples.empty() ? 0 : samples.front().second; }
    long end() const { return samples.empty() ? 0 : samples.back().second; }
    std::pair<double, long> peak() const {
        std::pair<double, long> best{0.0, 0};
        for (const auto& s : samples)
            if (s.second > best.second) best = s;
        return best;
    }
    // The highest sample in [from, to) seconds, 0 when there is none.
    long highest(double from, double to) const {
        long best = 0;
        for (const auto& s : samples)
            if (s.first >= from && s.first < to && s.second > best) best = s.second;
        return best;
    }
    // The first sample at or after `at` seconds.
    long at(double seconds) const {
        for (const auto& s : samples)
            if (s.first >= seconds) return s.second;
        return end();
    }
    void writeCsv(const std::string& path) const {
        std::ofstream out(path);
        out << "seconds,rss_kib\n";
        for (const auto& s : samples) out << s.first << "," << s.second << "\n";
    }
};

}  // namespace

TEST(WholeDemo, ChosenInTheDialogPlaysToItsOwnEndWithTheLitBridgeAndItsCard) {
    VirtualScreen screen({"1920x1080x24"});
    ASSERT_TRUE(screen.ok()) << "Xvfb did not start";
    const std::string display = screen.display();
    // The demo reads its assets relative to its working directory.
    const std::string workDir = makeTempDir("whole_demo");
    fs::create_directory_symlink(std::string(VELORIN_SOURCE_DIR) + "/demos", workDir + "/demos");
    const std::string audio = workDir + "/audio.raw";
    std::vector<std::string> env = baseEnvironment(display);
    // The music goes to a file: its first sound marks the start of the demo's clock.
    env.push_back("SDL_AUDIODRIVER=disk");
    env.push_back("SDL_DISKAUDIOFILE=" + audio);
    DemoProcess program(workDir, env);
    ASSERT_TRUE(program.started());

    WindowInfo dialog;
    ASSERT_TRUE(waitForWindow(display, kTitle, kDialogTimeoutMs, &dialog, isDialog)) << program.log();
    // From the focused "Test" button: untick "Fullscreen", "Low" two up from "High", "480p" four up
    // from "Native" on a 1080-line screen, then forward to the button.
    typeKeys(display, dialog.id,
             "shift+Tab space shift+Tab shift+Tab Up Up shift+Tab Up Up Up Up Tab Tab Tab Tab Return");
    WindowInfo demo;
    ASSERT_TRUE(waitForWindow(display, kTitle, kDialogTimeoutMs, &demo, isDemoWindow)) << program.log();
    EXPECT_EQ(demo.width, 853);
    EXPECT_EQ(demo.height, 480);
    EXPECT_EQ(demo.x, (1920 - 853) / 2);
    EXPECT_EQ(demo.y, (1080 - 480) / 2);

    // Loading, then the clock and the music start together.
    AudioWatch music(audio);
    const Steady::time_point loadStart = Steady::now();
    while (!music.heard() && program.running() && secondsSince(loadStart) * 1000 < kLoadTimeoutMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(music.heard()) << "no music after " << secondsSince(loadStart) << " s\n" << program.log();
    const Steady::time_point playStart = Steady::now();
    std::printf("whole demo: loaded in %.0f s\n", std::chrono::duration<double>(playStart - loadStart).count());

    // The picture around 15 s: a software renderer shows a new frame only every few seconds (the
    // first frames compile the shaders), so look several times between 10 and 22 s and keep the
    // best view of the description card.
    const Picture card = loadCard();
    ASSERT_GT(card.width, 0) << "no description card among the baked assets";
    Picture best;
    Look bestLook;
    int looks = 0;
    MemoryCurve memory;
    while (secondsSince(playStart) < kLookUntilSeconds && program.running()) {
        memory.sample(secondsSince(playStart), program.pid());
        if (secondsSince(playStart) < kLookFromSeconds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            continue;
        }
        Picture picture;
        if (grabWindow(display, demo.id, picture) && picture.width == 853 && picture.height == 480) {
            const Look look = lookAt(picture, card);
            ++looks;
            if (looks == 1 || look.cardContrast() > bestLook.cardContrast()) {
                best = picture;
                bestLook = look;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ASSERT_GT(looks, 0) << program.log();
    writePpm(kScreenshotPath, best);
    EXPECT_TRUE(program.running()) << "the demo ended " << secondsSince(playStart) << " s into the music\n"
                                   << program.log();
    std::printf("whole demo: best of %d looks: scene mean %.1f, highlights %.1f, text %.1f, around it %.1f\n", looks,
                bestLook.scene, bestLook.sceneHighlight, bestLook.text, bestLook.around);
    // The bridge at night: mostly dark fog (a mean of a few levels), but its lamps and their glow
    // stand out; a black or blank frame has neither. Then the card's line of text, bright over its
    // surroundings.
    EXPECT_GT(bestLook.scene, 2.0) << "the scene is black in all " << looks
                                   << " looks (has the renderer drawn a frame since the music started?); screenshot "
                                   << kScreenshotPath;
    EXPECT_GT(bestLook.sceneHighlight, 15.0) << "no lit lamps in the scene; screenshot " << kScreenshotPath;
    EXPECT_GT(bestLook.cardContrast(), 50.0) << "no description text: text " << bestLook.text << ", around it "
                                             << bestLook.around << "; screenshot " << kScreenshotPath;

    // The end comes by itself: the frame in flight after 177 s finishes, then the window closes.
    // Meanwhile the resident memory is sampled each second.
    while (program.running() && secondsSince(playStart) < kDemoSeconds + 240.0) {
        memory.sample(secondsSince(playStart), program.pid());
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    const int code = program.waitExit(1000);
    const double played = secondsSince(playStart);
    EXPECT_EQ(code, 0) << "after " << played << " s of playing\n" << program.log();
    EXPECT_GE(played, kDemoSeconds - 2.0) << program.log();
    if (code == 0) {
        EXPECT_TRUE(findWindows(display, kTitle).empty());
    }
    std::printf("whole demo: ended %.1f s after the music started\n", played);

    // Memory stays flat while playing: every scene's resources exist from loading on, and frames do
    // not allocate (counted in the reliability tests). The software GL driver compiles and keeps
    // shader variants on the first frames of each new scene, so the curve rises in a few steps at
    // the cuts and is flat between them. The driver's per-frame command blocks go back to the system
    // when freed (returnLargeFreedBlocksToSystem), so a busier frame than any before does not leave
    // its peak behind. Judged: the last shot (railway, from 131.5 s) once its first frames are
    // drawn, and the whole rise against a bound far above those steps.
    memory.writeCsv(kMemoryCurvePath);
    const auto peak = memory.peak();
    const auto mib = [](long kib) { return static_cast<double>(kib) / 1024.0; };
    std::printf(
        "whole demo: resident memory while playing: start %.1f MiB, peak %.1f MiB at %.0f s, "
        "at 60 s %.1f MiB, end %.1f MiB (%zu samples, %s)\n",
        mib(memory.start()), mib(peak.second), peak.first, mib(memory.at(60.0)), mib(memory.end()),
        memory.samples.size(), kMemoryCurvePath.c_str());
    ASSERT_GE(memory.samples.size(), 150u);
    constexpr long kMiB = 1024;
    // Each frame's command blocks come and go, so single samples swing with how busy the frame was:
    // the highest sample of the last shot's second half is judged against that of its first half.
    const double lastHalf = (kLastShotSettledSeconds + kDemoSeconds) / 2.0;
    const long firstHalfHigh = memory.highest(kLastShotSettledSeconds, lastHalf);
    ASSERT_GT(firstHalfHigh, 0);
    EXPECT_LE(memory.highest(lastHalf, kDemoSeconds + 240.0) - firstHalfHigh, 16 * kMiB)
        << "resident memory grew during the last shot; curve in " << kMemoryCurvePath;
    EXPECT_LE(peak.second - memory.start(), 256 * kMiB) << "curve in " << kMemoryCurvePath;
}

}  // namespace velorin
