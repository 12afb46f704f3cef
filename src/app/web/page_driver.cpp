#include "app/web/page_driver.h"

#include "demo/demo.h"
#include "demo/loading_screen.h"
#include "platform/web/web_page.h"
#include "platform/window.h"
#include "timeline/clock.h"

namespace velorin {

namespace {

void reportStep(int step) { velorin_page_loading_step(step); }

}  // namespace

void reportLoadingStepsToPage() { LoadingScreen::setStepObserver(reportStep); }

void tellPagePlayingStarts() { velorin_page_playing(); }

bool drawPageShots(Demo& demo, Window& window) {
    const int count = velorin_page_shot_count();
    if (count <= 0) return false;
    int32_t replayedShots = 0;
    for (int i = 0; i < count; ++i) {
        // Earlier shots' updates leave state (shared materials) that later shots read.
        const int32_t t = velorin_page_shot_time(i);
        const int32_t shotIndex = demo.timeline.shotIndexAt(t);
        demo.replayShotUpdates(replayedShots, shotIndex);
        if (shotIndex > replayedShots) replayedShots = shotIndex;
        Clock clock;
        clock.now = t;
        clock.elapsed = t;
        demo.frame(clock);
        velorin_page_shot_drawn(i);
        window.swapBuffers();
    }
    return true;
}

}  // namespace velorin
