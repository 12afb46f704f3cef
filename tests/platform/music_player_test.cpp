// The music player against SDL's dummy audio output, on files in a scratch folder.

#include "platform/music_player.h"
#include "program_harness.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace velorin {

namespace {

class MusicPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = makeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { Mix_HaltMusic(); }
    std::string dir_;
};

}  // namespace

TEST_F(MusicPlayerTest, LoadsTheTrackAtTheGivenPathAndPlaysItLooping) {
    const std::string path = musicPathIn(dir_);
    ASSERT_TRUE(writeToneMp3(path, 0.5));
    ASSERT_TRUE(MusicPlayer::init(path.c_str()));
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    EXPECT_EQ(frequency, 44100);
    MusicPlayer::play();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(MusicPlayerTest, UnplayableFilesLeaveItSilentWithoutError) {
    struct Case {
        const char* name;
        const char* contents;  // null: no file
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"text", "not audio at all, although the name says mp3\n"},
        {"bare tag header", "ID3\x04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = musicPathIn(dir_);
        std::remove(path.c_str());
        if (c.contents) std::ofstream(path, std::ios::binary) << c.contents;
        EXPECT_FALSE(MusicPlayer::init(path.c_str()));
        MusicPlayer::play();  // a no-op without music
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
}

TEST(MusicPlayerDeathTest, NoAudioOutputMeansNoMusicEvenWithAGoodTrack) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh process, so no output opened by another test can stand in.
    EXPECT_EXIT(
        {
            const std::string dir = makeTempDir("no_device");
            const std::string path = musicPathIn(dir);
            const bool written = writeToneMp3(path, 0.5);
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            if (!written) _exit(2);
            const bool loaded = MusicPlayer::init(path.c_str());
            MusicPlayer::play();
            const int code = loaded || Mix_PlayingMusic() ? 3 : 0;
            std::filesystem::remove_all(std::filesystem::path(dir).parent_path());
            _exit(code);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace velorin
