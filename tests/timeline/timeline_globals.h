#pragma once

namespace velorin {

// Builds the process globals the way start-up and loading do: exit-handler table, the ordered
// static initialisers (rotation keys, camera tracks, empty curves) and then initCurves.
void ensureTimelineGlobals();

}  // namespace velorin
