// The real program under a private X server, driven through its windows and the keyboard.

#include "program_fixture.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace velorin {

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
    EXPECT_TRUE(placedAt(dialog, (1920 - 600) / 2, (1080 - 300) / 2, 600, 300));
    requestClose(display(), dialog.id);
    EXPECT_EQ(program_->waitExit(10000), 0) << program_->log();
}

TEST_F(ProgramTest, ReturnOpensAFullScreenWindowAndEscapeEndsIt) {
    startProgram("fullscreen");
    const WindowInfo demo = confirmDialog("Return");
    EXPECT_TRUE(placedAt(demo, 0, 0, 1920, 1080));
    EXPECT_TRUE(findWindows(display(), kTitle).size() == 1) << "the setup dialog is still on screen";
    // Other keys do nothing; Escape quits.
    typeKeys(display(), demo.id, "a space Return Tab");
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(program_->running()) << program_->log();
    typeKeys(display(), demo.id, "Escape");
    expectCleanExit();
}

TEST_F(ProgramTest, WindowedDemoIsCentredAtTheChosenSize) {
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
        const WindowInfo demo = confirmDialog(windowedKeys(c.choose));
        EXPECT_TRUE(placedAt(demo, (1920 - c.width) >> 1, (1080 - c.height) >> 1, c.width, c.height));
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
    expectRunPlacedAt("Return", 0, 0, 2560, 1440);

    // One step up from "Native" is 1080p here.
    startProgram("large_windowed");
    expectRunPlacedAt(windowedKeys("Up"), 320, 180, 1920, 1080);
}

TEST_F(ProgramTest, ScaledDesktopStillWorksInDevicePixels) {
    // A desktop scaled 2x: the toolkit measures in pixels twice as large, the demo in device pixels.
    dialogWidth_ = 800;
    dialogHeight_ = 400;
    startProgram("scaled_fullscreen", {"GDK_SCALE=2"});
    EXPECT_TRUE(placedAt(dialog_, (1920 - 800) / 2, (1080 - 400) / 2, 800, 400));
    expectRunPlacedAt("Return", 0, 0, 1920, 1080);

    // One step up from "Native" is 720p on a 1080-line screen, whatever the scale.
    startProgram("scaled_windowed", {"GDK_SCALE=2"});
    expectRunPlacedAt(windowedKeys("Up"), 320, 180, 1280, 720);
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
    ASSERT_NO_FATAL_FAILURE(waitForDialog());
    confirmDialog(windowedKeys("Up Up"));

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
        ASSERT_NO_FATAL_FAILURE(waitForDialog());
        const WindowInfo demo = confirmDialog(windowedKeys("Up Up"));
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

}  // namespace velorin
