// The real program under a private X server, driven through its windows and the keyboard.

#include "program_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

constexpr int kWindowTimeoutMs = 60000;
// Quitting during loading takes effect at the next loading step; a step can take a while on a
// software rasteriser.
constexpr int kExitTimeoutMs = 180000;

bool isDialog(const WindowInfo& w) { return w.width == 400 && w.height == 200; }
bool isDemoWindow(const WindowInfo& w) { return !isDialog(w); }

class ProgramTest : public ::testing::Test {
protected:
    void startScreen(const std::vector<std::string>& screens) {
        screen_ = std::make_unique<VirtualScreen>(screens);
        ASSERT_TRUE(screen_->ok()) << "Xvfb did not start";
    }

    // Starts the program and waits for its setup dialog.
    void startProgram(const std::string& name, std::vector<std::string> extraEnv = {}) {
        if (!screen_) startScreen({"1920x1080x24"});
        workDir_ = makeTempDir(name);
        std::vector<std::string> env = baseEnvironment(screen_->display());
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        program_ = std::make_unique<DemoProcess>(workDir_, env);
        ASSERT_TRUE(program_->started());
        ASSERT_TRUE(waitForWindow(display(), kTitle, kWindowTimeoutMs, &dialog_, isDialog))
            << "no setup dialog; program log:\n"
            << program_->log();
    }

    // Keys into the dialog, then the demo window that follows.
    WindowInfo confirmDialog(const std::string& keys) {
        typeKeys(display(), dialog_.id, keys);
        WindowInfo demo;
        EXPECT_TRUE(waitForWindow(display(), kTitle, kWindowTimeoutMs, &demo, isDemoWindow))
            << "no demo window; program log:\n"
            << program_->log();
        return demo;
    }

    void expectCleanExit() {
        const int code = program_->waitExit(kExitTimeoutMs);
        EXPECT_EQ(code, 0) << program_->log();
        EXPECT_EQ(program_->log().find("Fatal error"), std::string::npos) << program_->log();
    }

    const std::string& display() const { return screen_->display(); }

    std::unique_ptr<VirtualScreen> screen_;
    std::unique_ptr<DemoProcess> program_;
    std::string workDir_;
    WindowInfo dialog_;
};

}  // namespace

TEST_F(ProgramTest, DialogIsCentredAndClosingItStartsNothing) {
    startProgram("close_dialog");
    EXPECT_EQ(dialog_.x, (1920 - 400) / 2);
    EXPECT_EQ(dialog_.y, (1080 - 200) / 2);
    requestClose(display(), dialog_.id);
    // Watch for a demo window until the program has ended.
    bool demoWindowSeen = false;
    for (int i = 0; i < 300 && program_->running(); ++i) {
        for (const WindowInfo& w : findWindows(display(), kTitle)) demoWindowSeen |= isDemoWindow(w);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(demoWindowSeen);
    EXPECT_EQ(program_->waitExit(10000), 0) << program_->log();
}

TEST_F(ProgramTest, DialogScalesWithTheScreenDpi) {
    startScreen({"1920x1080x24"});
    setResources(display(), "Xft.dpi:\t144\n");
    workDir_ = makeTempDir("dpi144");
    program_ = std::make_unique<DemoProcess>(workDir_, baseEnvironment(display()));
    WindowInfo dialog;
    ASSERT_TRUE(waitForWindow(display(), kTitle, kWindowTimeoutMs, &dialog)) << program_->log();
    EXPECT_EQ(dialog.width, 600);
    EXPECT_EQ(dialog.height, 300);
    EXPECT_EQ(dialog.x, (1920 - 600) / 2);
    EXPECT_EQ(dialog.y, (1080 - 300) / 2);
    requestClose(display(), dialog.id);
    EXPECT_EQ(program_->waitExit(10000), 0) << program_->log();
}

TEST_F(ProgramTest, ReturnOpensAFullScreenWindowAndEscapeEndsIt) {
    startProgram("fullscreen");
    const WindowInfo demo = confirmDialog("Return");
    EXPECT_EQ(demo.x, 0);
    EXPECT_EQ(demo.y, 0);
    EXPECT_EQ(demo.width, 1920);
    EXPECT_EQ(demo.height, 1080);
    EXPECT_TRUE(findWindows(display(), kTitle).size() == 1) << "the setup dialog is still on screen";
    // Other keys do nothing; Escape quits.
    typeKeys(display(), demo.id, "a space Return Tab");
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(program_->running()) << program_->log();
    typeKeys(display(), demo.id, "Escape");
    expectCleanExit();
}

TEST_F(ProgramTest, WindowedDemoIsCentredAtTheChosenSize) {
    // From the focused "Test" button: back to the check box, untick it, back to the resolution list,
    // move up from "Native", then forward to the button again.
    struct Case {
        const char* choose;
        int width, height;
    };
    const Case cases[] = {
        {"", 1920, 1080},
        {"Up", 1280, 720},
        {"Up Up Up Up", 853, 480},  // 480p is the first entry: no 1440p or 1080p on a 1080-line screen
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choose);
        startProgram("windowed_" + std::to_string(run++));
        const std::string keys =
            std::string("shift+Tab space shift+Tab shift+Tab shift+Tab ") + c.choose + " Tab Tab Tab Tab Return";
        const WindowInfo demo = confirmDialog(keys);
        EXPECT_EQ(demo.width, c.width);
        EXPECT_EQ(demo.height, c.height);
        EXPECT_EQ(demo.x, (1920 - c.width) >> 1);
        EXPECT_EQ(demo.y, (1080 - c.height) >> 1);
        // The close box ends the run like Escape.
        requestClose(display(), demo.id);
        expectCleanExit();
        program_.reset();
    }
}

TEST_F(ProgramTest, LargerScreenOffersMoreResolutionsAndFillsTheMonitor) {
    startScreen({"2560x1440x24"});
    startProgram("large_fullscreen");
    EXPECT_EQ(dialog_.x, (2560 - 400) / 2);
    const WindowInfo full = confirmDialog("Return");
    EXPECT_EQ(full.width, 2560);
    EXPECT_EQ(full.height, 1440);
    typeKeys(display(), full.id, "Escape");
    expectCleanExit();

    // One step up from "Native" is 1080p here.
    startProgram("large_windowed");
    const WindowInfo windowed =
        confirmDialog("shift+Tab space shift+Tab shift+Tab shift+Tab Up Tab Tab Tab Tab Return");
    EXPECT_EQ(windowed.width, 1920);
    EXPECT_EQ(windowed.height, 1080);
    EXPECT_EQ(windowed.x, 320);
    EXPECT_EQ(windowed.y, 180);
    typeKeys(display(), windowed.id, "Escape");
    expectCleanExit();
}

TEST_F(ProgramTest, MusicIsWrittenToTheAudioDevice) {
    const std::string dir = makeTempDir("music_out");
    const std::string audio = dir + "/audio.raw";
    startScreen({"1920x1080x24"});
    // The track is written before the program starts, into the asset folder of its working dir.
    workDir_ = makeTempDir("music");
    ASSERT_TRUE(writeToneMp3(musicPathIn(workDir_), 1.0));
    program_ = std::make_unique<DemoProcess>(workDir_, [&] {
        std::vector<std::string> env = baseEnvironment(display());
        env.push_back("SDL_AUDIODRIVER=disk");
        env.push_back("SDL_DISKAUDIOFILE=" + audio);
        env.push_back("SDL_DISKAUDIODELAY=5");
        return env;
    }());
    ASSERT_TRUE(waitForWindow(display(), kTitle, kWindowTimeoutMs, &dialog_, isDialog)) << program_->log();
    confirmDialog("shift+Tab space shift+Tab shift+Tab shift+Tab Up Up Tab Tab Tab Tab Return");

    // Music starts once loading is over; wait for a non-silent sample in the written stream.
    bool heard = false;
    std::streamoff checked = 0;  // the stream only grows; look at each byte once
    for (int i = 0; i < 3000 && !heard && program_->running(); ++i) {
        std::ifstream in(audio, std::ios::binary);
        in.seekg(checked);
        char buffer[65536];
        while (!heard && in.read(buffer, sizeof(buffer)).gcount() > 0) {
            const std::streamsize n = in.gcount();
            for (std::streamsize k = 0; k < n && !heard; ++k) heard = buffer[k] != 0;
            checked += n;
        }
        if (!heard) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(heard) << "the audio written stayed silent\n" << program_->log();
    // The demo's frames are slow on a software rasteriser and a quit waits for the frame in
    // flight; quitting is covered elsewhere, so the run simply ends here.
}

TEST_F(ProgramTest, MissingOrBrokenMusicDoesNotStopTheDemo) {
    struct Case {
        const char* name;
        const char* contents;  // null: no file at all
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"garbage", "this is not an audio file, only some text that happens to carry an mp3 name\n"},
    };
    startScreen({"1920x1080x24"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string audio = makeTempDir(std::string("silent_out_") + c.name) + "/audio.raw";
        workDir_ = makeTempDir(std::string("silent_") + c.name);
        if (c.contents) std::ofstream(musicPathIn(workDir_), std::ios::binary) << c.contents;
        std::vector<std::string> env = baseEnvironment(display());
        env.push_back("SDL_AUDIODRIVER=disk");
        env.push_back("SDL_DISKAUDIOFILE=" + audio);
        env.push_back("SDL_DISKAUDIODELAY=5");
        program_ = std::make_unique<DemoProcess>(workDir_, env);
        ASSERT_TRUE(waitForWindow(display(), kTitle, kWindowTimeoutMs, &dialog_, isDialog)) << program_->log();
        const WindowInfo demo =
            confirmDialog("shift+Tab space shift+Tab shift+Tab shift+Tab Up Up Tab Tab Tab Tab Return");
        std::this_thread::sleep_for(std::chrono::seconds(2));
        EXPECT_TRUE(program_->running()) << program_->log();
        typeKeys(display(), demo.id, "Escape");
        expectCleanExit();
        program_.reset();
    }
}

TEST_F(ProgramTest, NoAudioDeviceStillPlaysThePicture) {
    startProgram("no_audio", {"SDL_AUDIODRIVER=no-such-driver"});
    const WindowInfo demo = confirmDialog("Return");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_TRUE(program_->running()) << program_->log();
    typeKeys(display(), demo.id, "Escape");
    expectCleanExit();
}

TEST_F(ProgramTest, ContextFailureShowsTheFatalMessageAndEndsWithOne) {
    // A driver that offers only OpenGL 3.3 cannot give the context the demo asks for.
    startProgram("no_context", {"MESA_GL_VERSION_OVERRIDE=3.3COMPAT", "MESA_GLSL_VERSION_OVERRIDE=330"});
    typeKeys(display(), dialog_.id, "Return");
    WindowInfo box;
    ASSERT_TRUE(waitForWindow(display(), "Fatal error", kWindowTimeoutMs, &box)) << program_->log();
    EXPECT_TRUE(program_->running()) << "the message box must wait for the user";
    requestClose(display(), box.id);
    EXPECT_EQ(program_->waitExit(30000), 1) << program_->log();
    // The message names what the driver lacks, not only that something failed.
    EXPECT_NE(program_->log().find("Could not create OpenGL rendering context. The driver offers no OpenGL 4.6 "
                                   "context with the compatibility profile."),
              std::string::npos)
        << program_->log();
}

TEST(ProgramWithoutDisplay, EndsQuietlyWithZero) {
    const std::string dir = makeTempDir("no_display");
    DemoProcess program(dir, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(program.started());
    EXPECT_EQ(program.waitExit(30000), 0) << program.log();
    EXPECT_NE(program.log().find("no display"), std::string::npos) << program.log();
}
