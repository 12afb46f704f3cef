/*
 * Draws frames until the pump reports quit or the clock passes the demo length; either exit leaves
 * that iteration undrawn and uncounted.
 */
#include "app/main_loop.h"

namespace velorin {

int runMainLoop(Clock& clock, const MainLoopCalls& calls) {
    int frames = 0;
    for (;;) {
        if (!calls.pump(calls.context)) break;
        clock.update(calls.now(calls.context));
        if (demoTimeIsOver(clock)) break;
        calls.frame(calls.context, clock);
        calls.swap(calls.context);
        ++frames;
    }
    return frames;
}

}  // namespace velorin
