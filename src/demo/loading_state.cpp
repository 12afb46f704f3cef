// The loading screen's render state, a global built by the static initialisers so that the first
// loading step finds its uniform storage ready. Kept apart from the loading screen itself, which
// needs the geometry and device code, so the initialiser table pulls in nothing else.
#include <new>

#include "demo/loading_state.h"
#include "platform/runtime.h"
#include "render/render_state.h"

namespace velorin {

RenderState* gLoadingState = nullptr;

namespace {
void destroyLoadingScreenState() {
    if (!gLoadingState) return;
    gLoadingState->~RenderState();
    memFree(gLoadingState);
    gLoadingState = nullptr;
}
}  // namespace

void constructLoadingScreenState() {
    if (gLoadingState) return;
    void* storage = memAllocZeroed(1, sizeof(RenderState));
    gLoadingState = new (storage) RenderState();
    registerExitHandler(destroyLoadingScreenState);
}

}  // namespace velorin
