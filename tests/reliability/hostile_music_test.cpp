// Damaged music files: the demo must go on, silent, whatever sits at the music's path.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "demo/asset_path.h"
#include "platform/music_player.h"
#include "program_harness.h"
#include "scratch_assets.h"

namespace velorin {

namespace {

// A file that can't be opened gives an empty vector rather than an error, so the caller has to
// check the size.
std::vector<char> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::vector<char>& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // the caller opens the file. An empty vector still creates a zero-length file.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class HostileMusic : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its audio starts, so it must be set before any test calls
        // MusicPlayer::init; no sound hardware is then needed.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(assets_.ok());
        ASSERT_TRUE(writeToneMp3("tone.mp3", 1.0));
        tone_ = readAll("tone.mp3");
        // Both tests cut this tone at fixed places (3, 700 and half the size plus 17 bytes); above
        // 1000 bytes each cut falls inside it.
        ASSERT_GT(tone_.size(), 1000u);
    }
    void TearDown() override { Mix_HaltMusic(); }
    ScratchAssets assets_{"velorin-hostile-music"};
    std::vector<char> tone_;
};

}  // namespace

TEST_F(HostileMusic, UnplayableFilesLeaveTheDemoSilent) {
    const std::string path = AssetPath(kDemoAssetFolder, kMusicFile).c_str();
    struct Case {
        const char* name;
        // A plain function pointer: the lambdas below capture nothing, so the tone comes in as an
        // argument.
        void (*make)(const std::string& path, const std::vector<char>& tone);
    };
    const Case cases[] = {
        {"empty", [](const std::string& p, const std::vector<char>&) { writeAll(p, {}); }},
        {"garbage",
         [](const std::string& p, const std::vector<char>&) {
             std::vector<char> bytes(4096);
             for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919u) >> 3);
             writeAll(p, bytes);
         }},
        {"first bytes of an MP3 only",
         [](const std::string& p, const std::vector<char>& tone) {
             writeAll(p, std::vector<char>(tone.begin(), tone.begin() + 3));
         }},
        {"directory", [](const std::string& p, const std::vector<char>&) { mkdir(p.c_str(), 0755); }},
        {"named pipe", [](const std::string& p, const std::vector<char>&) { mkfifo(p.c_str(), 0644); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, be it file, directory or pipe; otherwise mkfifo
        // would fail on the existing directory and that would be tested twice.
        std::filesystem::remove_all(path);
        c.make(path, tone_);
        // Opening a pipe that has no writer blocks a plain read, so for that case returning at all
        // is part of the check.
        EXPECT_FALSE(MusicPlayer::init(path.c_str()));
        MusicPlayer::play();
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
}

TEST_F(HostileMusic, TruncatedMp3PlaysWhatItHoldsWithoutHarm) {
    // Cut mid-frame: the decoder may play the part that is there; it must not crash or stall.
    const std::string path = AssetPath(kDemoAssetFolder, kMusicFile).c_str();
    for (std::size_t keep : {tone_.size() / 2 + 17, std::size_t{700}}) {
        SCOPED_TRACE(keep);
        std::filesystem::remove_all(path);
        writeAll(path, std::vector<char>(tone_.begin(), tone_.begin() + static_cast<std::ptrdiff_t>(keep)));
        const bool loaded = MusicPlayer::init(path.c_str());
        MusicPlayer::play();
        // Let the mixer run through the cut (and loop back) a few times; a loaded track keeps looping.
        SDL_Delay(1500);
        // Either result of init is accepted, but the playing state must agree with it.
        EXPECT_EQ(Mix_PlayingMusic(), loaded ? 1 : 0);
        // A track still looping here would make the next round count as playing even if its file
        // were refused.
        Mix_HaltMusic();
    }
}

}  // namespace velorin
