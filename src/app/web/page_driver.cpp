#include "app/web/page_driver.h"

#include "demo/demo.h"
#include "demo/loading_screen.h"
#include "platform/web/web_page.h"
#include "platform/window.h"

namespace velorin {

namespace {

void reportStep(int step) { velorin_page_loading_step(step); }

}  // namespace

void reportLoadingStepsToPage() { LoadingScreen::setStepObserver(reportStep); }

void tellPagePlayingStarts() { velorin_page_playing(); }

bool drawPageShots(Demo& demo, Window& window) {
    const int count = velorin_page_shot_count();
    if (count <= 0) return false;
    // Each after the earlier shots' updates, as the capture tool renders a chosen time.
    DemoSeek seek;
    for (int i = 0; i < count; ++i) {
        demo.renderTime(velorin_page_shot_time(i), seek);
        velorin_page_shot_drawn(i);
        window.swapBuffers();
    }
    return true;
}

}  // namespace velorin
