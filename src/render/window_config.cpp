/*
 * Scales sizes by quality, multiplying first: 5 at 1/2 gives 2.
 */
#include "render/window_config.h"

int WindowConfig::scaleByQuality(int value) const {
    const int scaled = value * qualityUp / qualityDown;
    return scaled > 1 ? scaled : 1;
}
