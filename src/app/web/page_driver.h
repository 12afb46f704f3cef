#pragma once

namespace velorin {

class Demo;
struct Window;

// What the driver tells the page it runs in (the web build only): loading steps as they are drawn,
// the moment playing starts, and the single frames a page may ask for instead of playing.

// From here on every loading step is reported to the page (its progress text and tests follow it).
void reportLoadingStepsToPage();

// Playing starts now: the clock and the music have just been started.
void tellPagePlayingStarts();

// When the page's address asks for frames at chosen demo times, draws each once (after the earlier
// shots' scene updates, as the capture tool does), hands it to the page and returns true; false
// when the page asked for none and the demo plays.
bool drawPageShots(Demo& demo, Window& window);

}  // namespace velorin
