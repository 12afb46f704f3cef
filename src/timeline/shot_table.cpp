/*
 * Holds the playback schedule and scans it for the largest blur scale; a changed track length
 * means later starts must change too, because shots are chosen by duration but timed from their
 * start.
 */
#include "timeline/shot.h"

#include <algorithm>

namespace velorin {

const ShotRow kShotTable[kShotCount] = {
    {0, SceneId::Bridge, 0.03f},          {24000, SceneId::LampRow, 0.03f},   {39000, SceneId::LampRow, 0.005f},
    {53000, SceneId::Street, 0.004f},     {73000, SceneId::Bridge, 0.004f},   {91500, SceneId::SkatePark, 0.004f},
    {109500, SceneId::SkatePark, 0.004f}, {131500, SceneId::Railway, 0.001f},
};

float largestShotDofScale() {
    float largest = 0.0f;
    for (const ShotRow& row : kShotTable) largest = std::max(largest, row.dofScale);
    return largest;
}

}  // namespace velorin
