#include "app/main_loop.h"

namespace velorin {

bool runMainLoopIteration(Clock& clock, const MainLoopCalls& calls) {
    if (!calls.pump(calls.context)) return false;
    clock.update(calls.now(calls.context));
    if (demoTimeIsOver(clock)) return false;
    calls.frame(calls.context, clock);
    calls.swap(calls.context);
    return true;
}

int runMainLoop(Clock& clock, const MainLoopCalls& calls) {
    int frames = 0;
    while (runMainLoopIteration(clock, calls)) ++frames;
    return frames;
}

}  // namespace velorin
