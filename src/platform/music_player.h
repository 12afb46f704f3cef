#pragma once

namespace velorin {

// The soundtrack: loaded once before the demo's loading sequence, started together with the clock.
// Any failure leaves the demo silent; nothing here is ever an error.
namespace MusicPlayer {

// Opens the default output and loads the music file at `path`: on Linux an MP3 streamed at 44100 Hz,
// on Windows an MP3 decoded whole by the system's codec and played at its own rate. False when
// either fails.
bool init(const char* path);
// Plays from the start, looping. Does nothing when init failed.
void play();

}  // namespace MusicPlayer

}  // namespace velorin
