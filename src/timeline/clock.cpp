/*
 * Stores the start before updating, so a restarted clock shows zero elapsed.
 */
#include "timeline/clock.h"

void Clock::startAt(int32_t t) {
    start = t;
    update(t);
}

void Clock::update(int32_t t) {
    now = t;
    elapsed = static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(start));
}
