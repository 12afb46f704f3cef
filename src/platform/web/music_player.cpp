#include "platform/music_player.h"

#include "platform/web/web_page.h"

namespace velorin {

namespace MusicPlayer {

#ifndef VELORIN_WEB_TICKS
namespace {
bool gDecoded = false;
}  // namespace
#endif

// The browser decodes the whole MP3 (Web Audio); a page without sound, a missing file or a refused
// decode leaves the demo silent.
#ifdef VELORIN_WEB_TICKS
// The decoding runs beside loading; the driver waits for it to settle before it plays.
bool init(const char* path) {
    velorin_page_music_begin(path);
    return true;
}

void play() {
    if (velorin_page_music_state() > 0) velorin_page_music_play();
}
#else
bool init(const char* path) {
    gDecoded = velorin_page_music_load(path) != 0;
    return gDecoded;
}

void play() {
    if (gDecoded) velorin_page_music_play();
}
#endif

}  // namespace MusicPlayer

}  // namespace velorin
