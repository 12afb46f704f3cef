/*
 * Builds the shared globals once per process; the exit-handler table comes first because the
 * static initialisers register into it.
 */
#include "timeline_globals.h"

#include "demo/static_init.h"
#include "platform/runtime.h"
#include "timeline/curves.h"

namespace velorin {

void ensureTimelineGlobals() {
    static bool done = false;
    if (done) return;
    done = true;
    initExitHandlerTable();
    runStaticInitializers();
    initCurves();
}

}  // namespace velorin
