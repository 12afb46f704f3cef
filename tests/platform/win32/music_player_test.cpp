// The music player from the working directory, as the demo starts it (the asset root relative to
// it): missing, damaged and undecodable files leave it silent; a good file plays whenever the
// system has an output device.

#include "platform/music_player.h"
#include "demo/asset_path.h"

#include "scratch_folder.h"
#include "test_media.h"

#include <gtest/gtest.h>

#include <string>

// Comes first: the headers after it use its types without including it.
#include <windows.h>

#include <mmsystem.h>

namespace velorin {

namespace {

// The asset folder of the demo inside a scratch working directory.
void makeAssetFolder(const ScratchFolder& root) {
    CreateDirectoryA(root.file("demos").c_str(), nullptr);
    CreateDirectoryA(root.file("demos\\velorin").c_str(), nullptr);
    CreateDirectoryA(root.file("demos\\velorin\\assets").c_str(), nullptr);
}

const char kMusicInScratch[] = "demos\\velorin\\assets\\velorin4.mp3";

// The path the driver opens the music with.
const AssetPath kDemoMusic(kDemoAssetFolder, kMusicFile);

std::string asString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

TEST(Win32MusicPlayer, TheDriversPathIsRelativeToTheWorkingDirectory) {
    EXPECT_STREQ(kDemoMusic.c_str(), "demos/velorin/assets/velorin4.mp3");
}

TEST(Win32MusicPlayer, MissingDamagedAndUndecodableFilesLeaveItSilent) {
    std::string notMusic = "RIFF....WAVEfmt ";
    notMusic.resize(5000, 'x');
    struct Case {
        const char* what;
        bool folder;  // a folder under the music's name
        std::string content;
    };
    const Case cases[] = {
        {"missing", false, ""},
        {"empty", false, std::string()},
        {"not music", false, notMusic},
        {"a folder", true, ""},
        {"a tag and nothing else", false, std::string("ID3\x04\x00\x00\x00\x00\x00\x10", 10) + std::string(16, '\0')},
    };
    for (const Case& c : cases) {
        ScratchFolder root;
        makeAssetFolder(root);
        if (c.folder)
            CreateDirectoryA(root.file(kMusicInScratch).c_str(), nullptr);
        else if (std::string(c.what) != "missing")
            root.write(kMusicInScratch, c.content);
        WorkingDirectory inside(root.path());
        EXPECT_FALSE(MusicPlayer::init(kDemoMusic.c_str())) << c.what;
        MusicPlayer::play();  // does nothing, and must not fail
    }
}

TEST(Win32MusicPlayer, AGoodFilePlaysWhenThereIsAnOutputDevice) {
    REQUIRE_TEST_MEDIA();
    ScratchFolder root;
    makeAssetFolder(root);
    root.write(kMusicInScratch, asString(readTestFile(testMediaFolder() + "\\sine440.mp3")));
    WorkingDirectory inside(root.path());
    const bool hasOutput = waveOutGetNumDevs() > 0;
    EXPECT_EQ(MusicPlayer::init(kDemoMusic.c_str()), hasOutput) << waveOutGetNumDevs() << " output devices";
    MusicPlayer::play();
}

}  // namespace velorin
