/*
 * Measures how long the marked passes of a frame take on the CPU clock, with glFinish at the edges
 * so that the work submitted is done before the clock is read. The pass hook reports begin and end
 * marks, and the outermost pair files its time in a table keyed by pass and index. Closing the
 * frame adds the unmarked rest and copies the table out. All of it shares one global state, so
 * frames cannot overlap.
 */
#include "render/diagnostics/pass_profile.h"

#include <GL/gl.h>

#include <chrono>

namespace velorin {

namespace {

using SteadyClock = std::chrono::steady_clock;

struct ProfilerState {
    bool inFrame = false;
    SteadyClock::time_point frameStart;
    SteadyClock::time_point passStart;
    int32_t depth = 0;  // nested marks are timed by the outermost one
    FrameProfile frame;
};

ProfilerState gState;

double millisecondsBetween(SteadyClock::time_point a, SteadyClock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

PassTime* entryFor(FrameProfile& frame, FramePass pass, int32_t index) {
    for (int32_t i = 0; i < frame.count; ++i)
        if (frame.entries[i].pass == pass && frame.entries[i].index == index) return &frame.entries[i];
    // A full table still finds its existing rows; only a new key gets null.
    if (frame.count == FrameProfile::kCapacity) return nullptr;
    PassTime& entry = frame.entries[frame.count++];
    entry = PassTime{pass, index, 0.0, 0};
    return &entry;
}

void file(FramePass pass, int32_t index, double ms) {
    PassTime* entry = entryFor(gState.frame, pass, index);
    if (!entry) {
        ++gState.frame.strayMarks;
        return;
    }
    entry->ms += ms;
    ++entry->draws;
}

void onMark(FramePass pass, int32_t index, bool begin) {
    if (!gState.inFrame) {
        ++gState.frame.strayMarks;
        return;
    }
    if (begin) {
        // The depth before the increment decides: 0 starts the clock, while a nested begin only
        // raises it. On the way out 2 to 1 is ignored and 1 to 0 files the time.
        if (gState.depth++ > 0) return;
        // Work submitted earlier is finished first, so it is not charged to this pass.
        glFinish();
        gState.passStart = SteadyClock::now();
        return;
    }
    if (--gState.depth > 0) return;
    glFinish();
    file(pass, index, millisecondsBetween(gState.passStart, SteadyClock::now()));
}

}  // namespace

const PassTime* FrameProfile::find(FramePass pass, int32_t index) const {
    for (int32_t i = 0; i < count; ++i)
        if (entries[i].pass == pass && entries[i].index == index) return &entries[i];
    return nullptr;
}

double FrameProfile::msOf(FramePass pass) const {
    double sum = 0.0;
    for (int32_t i = 0; i < count; ++i)
        if (entries[i].pass == pass) sum += entries[i].ms;
    return sum;
}

void startPassProfile() {
    gState = ProfilerState{};
    framePassHook = onMark;
}

void stopPassProfile() {
    framePassHook = nullptr;
    gState.inFrame = false;
}

bool passProfileActive() { return framePassHook == onMark; }

void beginProfiledFrame() {
    glFinish();
    // Old rows need no wiping, since entryFor overwrites a row when it hands it out anew.
    gState.frame.count = 0;
    gState.frame.totalMs = 0.0;
    gState.frame.strayMarks = 0;
    gState.depth = 0;
    gState.inFrame = true;
    gState.frameStart = SteadyClock::now();
}

void addProfiledTime(FramePass pass, double ms) {
    // Ignored outside a frame. Inside one it also adds one to the row's draws.
    if (gState.inFrame) file(pass, -1, ms);
}

void endProfiledFrame(FrameProfile& out) {
    glFinish();
    const double total = millisecondsBetween(gState.frameStart, SteadyClock::now());
    gState.inFrame = false;
    double marked = 0.0;
    for (int32_t i = 0; i < gState.frame.count; ++i) marked += gState.frame.entries[i].ms;
    // Time the caller filed from another clock may exceed the frame's own; the remainder never
    // goes negative and the whole is what the passes add up to.
    const double other = total > marked ? total - marked : 0.0;
    // With 10 ms in total and 7 marked, other gets 3 and the total stays 10. With 12 marked, other
    // gets 0 and the total becomes 12. If the table has no room for the row, totalMs still
    // includes the remainder.
    if (PassTime* entry = entryFor(gState.frame, kOtherPass, -1)) entry->ms += other;
    gState.frame.totalMs = marked + other;
    out = gState.frame;
}

}  // namespace velorin
