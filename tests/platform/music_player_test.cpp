// The music player against SDL's dummy audio output, on files in a scratch folder.

#include "platform/music_player.h"
#include "platform/mp3_format.h"
#include "program_harness.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

std::string readFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One second of a 440 Hz tone as 16-bit mono PCM in a RIFF/WAVE file.
std::string toneWav() {
    const auto le = [](uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    constexpr uint32_t kRate = 44100;
    std::string samples;
    for (uint32_t i = 0; i < kRate; ++i)
        samples +=
            le(static_cast<uint16_t>(static_cast<int16_t>(8000.0 * std::sin(i * 2.0 * 3.14159265 * 440.0 / kRate))), 2);
    return "RIFF" + le(36 + static_cast<uint32_t>(samples.size()), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
           le(kRate, 4) + le(kRate * 2, 4) + le(2, 2) + le(16, 2) + "data" +
           le(static_cast<uint32_t>(samples.size()), 4) + samples;
}

// The players and the capture tool take the same decision (fileHoldsMp3Stream): WAV data under the
// MP3 name is no soundtrack, so the demo stays silent and a captured video does not get it either.
TEST_F(MusicPlayerTest, WavDataUnderTheMp3NameIsNoSoundtrack) {
    const std::string path = musicPathIn(dir_);
    ASSERT_TRUE(writeToneMp3(path, 0.5));
    EXPECT_TRUE(fileHoldsMp3Stream(path.c_str()));
    // Behind a tag larger than the search window (a cover picture) it is still an MP3.
    const std::string mp3 = readFileText(path);
    constexpr uint32_t kTagBody = 3u << 20;
    const std::string tag = std::string("ID3\x04\x00\x00", 6) + static_cast<char>((kTagBody >> 21) & 0x7F) +
                            static_cast<char>((kTagBody >> 14) & 0x7F) + static_cast<char>((kTagBody >> 7) & 0x7F) +
                            static_cast<char>(kTagBody & 0x7F) + std::string(kTagBody, '\0');
    std::ofstream(path, std::ios::binary | std::ios::trunc) << tag << mp3;
    EXPECT_TRUE(fileHoldsMp3Stream(path.c_str()));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << toneWav();
    EXPECT_FALSE(fileHoldsMp3Stream(path.c_str()));
    EXPECT_FALSE(MusicPlayer::init(path.c_str()));
    MusicPlayer::play();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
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
