/*
 * Runs the main loop against scripted callbacks that log each call, so timing, order and stopping
 * can be checked without waiting for real time. The later tests check the clock's arithmetic
 * directly, and the last one reads the real millisecond counter. Each script starts its clock at
 * its first scripted reading, except where the loop quits before reading it.
 */
#include "app/main_loop.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>
#include <vector>

namespace velorin {

namespace {

// A scripted run: the clock reads `times` in turn; pump says quit at iteration `quitAt`.
struct Script {
    std::vector<int32_t> times;
    size_t nextTime = 0;
    int pumps = 0;
    // Pumps are counted from 0, so -1 never matches and the script runs until the time is over.
    int quitAt = -1;
    std::vector<int32_t> frameTimes;
    int swaps = 0;
    std::vector<char> order;  // p(ump), c(lock), f(rame), s(wap)
};

bool scriptPump(void* context) {
    auto* s = static_cast<Script*>(context);
    s->order.push_back('p');
    // Compares the count before the increment: quitAt = 2 lets two pumps pass and makes the third
    // report quit.
    return s->pumps++ != s->quitAt;
}
int32_t scriptNow(void* context) {
    auto* s = static_cast<Script*>(context);
    s->order.push_back('c');
    // at() throws when the loop reads more times than scripted, so an extra read fails the test
    // instead of returning garbage.
    return s->times.at(s->nextTime++);
}
void scriptFrame(void* context, Clock clock) {
    auto* s = static_cast<Script*>(context);
    s->order.push_back('f');
    // The clock arrives by value, so this records the elapsed time as it stood when the frame was
    // drawn.
    s->frameTimes.push_back(clock.elapsed);
}
void scriptSwap(void* context) {
    auto* s = static_cast<Script*>(context);
    s->order.push_back('s');
    ++s->swaps;
}

int run(Script& script, Clock& clock) {
    MainLoopCalls calls;
    calls.context = &script;
    calls.pump = scriptPump;
    calls.now = scriptNow;
    calls.frame = scriptFrame;
    calls.swap = scriptSwap;
    return runMainLoop(clock, calls);
}

}  // namespace

TEST(MainLoop, DrawsAtExactlyTheEndAndStopsOneMillisecondLater) {
    Script script;
    const int32_t start = 5000;
    // Elapsed times are 0, 16, 176999, 177000 and 177001. The fifth ends the loop, and the sixth
    // is there to show that it stays unread.
    script.times = {start + 0, start + 16, start + 176999, start + 177000, start + 177001, start + 177002};
    Clock clock;
    clock.startAt(start);
    const int frames = run(script, clock);
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(script.frameTimes, (std::vector<int32_t>{0, 16, 176999, 177000}));
    EXPECT_EQ(script.swaps, 4);
    // The caller's clock has taken the final reading although no frame was drawn for it.
    EXPECT_EQ(clock.elapsed, 177001);
    EXPECT_EQ(script.nextTime, 5u);  // the clock is not read again after the stop
}

TEST(MainLoop, EachIterationPumpsReadsDrawsAndSwapsInThatOrder) {
    Script script;
    // 177011 - 10 = 177001 is past the end, so the third iteration logs only its pump and clock
    // read, the closing "pc".
    script.times = {10, 20, 177011};
    Clock clock;
    clock.startAt(10);
    run(script, clock);
    EXPECT_EQ(std::string(script.order.begin(), script.order.end()), "pcfspcfspc");
}

TEST(MainLoop, QuitStopsBeforeTheClockIsReadOrAFrameDrawn) {
    Script script;
    script.times = {0, 1, 2, 3};
    script.quitAt = 2;
    Clock clock;
    clock.startAt(0);
    EXPECT_EQ(run(script, clock), 2);
    EXPECT_EQ(script.nextTime, 2u);
    EXPECT_EQ(std::string(script.order.begin(), script.order.end()), "pcfspcfsp");

    // Quitting at the very first pump gives zero frames, even with a clock that was never started.
    Script immediate;
    immediate.times = {0};
    immediate.quitAt = 0;
    Clock fresh;
    EXPECT_EQ(run(immediate, fresh), 0);
    EXPECT_TRUE(immediate.frameTimes.empty());
}

TEST(MainLoop, SlowFramesSkipTimeInsteadOfSlowingDown) {
    Script script;
    // Gaps of 90000 and 86000 ms still give one frame each, at the time actually read; 200000 is
    // past the end and draws nothing.
    script.times = {0, 90000, 176000, 200000};
    Clock clock;
    clock.startAt(0);
    EXPECT_EQ(run(script, clock), 3);
    EXPECT_EQ(script.frameTimes, (std::vector<int32_t>{0, 90000, 176000}));
}

TEST(Clock, StartSetsEverythingAndUpdateMeasuresFromStart) {
    Clock clock;
    EXPECT_EQ(clock.start, 0);
    EXPECT_EQ(clock.now, 0);
    EXPECT_EQ(clock.elapsed, 0);
    EXPECT_EQ(clock.sceneTime, 0);
    clock.startAt(1234);
    EXPECT_EQ(clock.start, 1234);
    EXPECT_EQ(clock.now, 1234);
    EXPECT_EQ(clock.elapsed, 0);
    clock.update(5678);
    EXPECT_EQ(clock.now, 5678);
    EXPECT_EQ(clock.elapsed, 4444);
    EXPECT_EQ(clock.start, 1234);
}

TEST(Clock, ElapsedSurvivesTheCounterWrapping) {
    // The millisecond counter is unsigned 32-bit; read as signed it runs past INT32_MAX and wraps.
    Clock clock;
    clock.startAt(INT32_MAX - 100);
    // 100 steps reach INT32_MAX, one more wraps to INT32_MIN and 99 follow, 200 in all.
    clock.update(INT32_MIN + 99);
    EXPECT_EQ(clock.elapsed, 200);
    clock.startAt(-50);  // 0xFFFFFFCE
    // The counter goes from -50 to 176950, which is exactly 177000 elapsed and not yet over; one
    // millisecond more is.
    clock.update(177000 - 50);
    EXPECT_EQ(clock.elapsed, 177000);
    EXPECT_FALSE(demoTimeIsOver(clock));
    clock.update(177001 - 50);
    EXPECT_TRUE(demoTimeIsOver(clock));
}

TEST(Clock, CounterCountsMilliseconds) {
    Clock clock;
    clock.startAt(currentTimeMs());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    clock.update(currentTimeMs());
    // The lower bound sits below the 50 ms sleep to allow for coarse counter ticks, and the wide
    // upper bound tolerates a busy machine.
    EXPECT_GE(clock.elapsed, 45);
    EXPECT_LT(clock.elapsed, 5000);
}

}  // namespace velorin
