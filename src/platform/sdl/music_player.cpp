#include "platform/music_player.h"

#include "platform/mp3_format.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

namespace velorin {

namespace MusicPlayer {

namespace {
// Never released: the process ends right after the demo, and the mixer's threads own the stream.
Mix_Music* gMusic = nullptr;
}  // namespace

bool init(const char* path) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_MOD);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) return false;
    // Only a regular file is opened: a named pipe under the music's name would block the open, and
    // with it the demo, for good.
    struct stat info;
    const bool regularFile = stat(path, &info) == 0 && S_ISREG(info.st_mode);
    // Only MP3 data, as on Windows and in a captured video: under an .mp3 name the mixer would take
    // other data for MP3 and play nothing.
    gMusic = regularFile && fileHoldsMp3Stream(path) ? Mix_LoadMUS(path) : nullptr;
    return gMusic != nullptr;
}

void play() {
    if (!gMusic) return;
    // -1 loops forever; playback always starts at the beginning of the track.
    Mix_PlayMusic(gMusic, -1);
}

}  // namespace MusicPlayer

}  // namespace velorin
