#include "platform/music_player.h"

#include "platform/web/web_page.h"

namespace velorin {

namespace MusicPlayer {

const char kMusicPath[] = "demos/velorin/assets/velorin4.mp3";

namespace {
bool gDecoded = false;
}  // namespace

// The browser decodes the whole MP3 (Web Audio); a page without sound, a missing file or a refused
// decode leaves the demo silent.
bool init() {
    gDecoded = velorin_page_music_load(kMusicPath) != 0;
    return gDecoded;
}

void play() {
    if (gDecoded) velorin_page_music_play();
}

}  // namespace MusicPlayer

}  // namespace velorin
