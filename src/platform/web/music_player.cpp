#include "platform/music_player.h"

#include "platform/web/web_page.h"

namespace velorin {

namespace MusicPlayer {

namespace {
bool gDecoded = false;
}  // namespace

// The browser decodes the whole MP3 (Web Audio); a page without sound, a missing file or a refused
// decode leaves the demo silent.
bool init(const char* path) {
    gDecoded = velorin_page_music_load(path) != 0;
    return gDecoded;
}

void play() {
    if (gDecoded) velorin_page_music_play();
}

}  // namespace MusicPlayer

}  // namespace velorin
