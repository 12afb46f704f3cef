#pragma once

namespace velorin {

struct RenderState;

// Static initialiser: constructs the loading-screen render state and its uniform storage (freed by
// an exit handler).
void constructLoadingScreenState();
extern RenderState* gLoadingState;

}  // namespace velorin
