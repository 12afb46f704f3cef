/*
 * Drives pumpMessages with synthetic SDL events and checks both its return value and what it
 * leaves in the queue. The fixture brings up just the event subsystem and empties the queue around
 * each test, so counts start from zero. Ordinary events must be drained with a true result; a quit
 * request must end the pump at once with false.
 */
#include "platform/events.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace velorin {

namespace {

class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    static void pushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        // SDL_PushEvent returns 1 when the event was queued and 0 when a filter dropped it. A
        // fatal assertion here leaves the helper, not the calling test.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void pushWindowEvent(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void pushQuit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // With a null buffer SDL_PeepEvents just counts the matching events and removes none.
    static int queued() { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT); }
};

}  // namespace

TEST_F(EventPumpTest, OtherKeysAndWindowEventsAreDrainedWithoutQuitting) {
    pushKey(SDL_KEYDOWN, SDLK_a);
    pushKey(SDL_KEYUP, SDLK_a);
    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    pushKey(SDL_KEYDOWN, SDLK_SPACE);
    pushKey(SDL_KEYUP, SDLK_ESCAPE);  // only the press quits
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_TRUE(pumpMessages());
    EXPECT_EQ(queued(), 0);
    EXPECT_TRUE(pumpMessages());  // an empty queue
}

TEST_F(EventPumpTest, EachQuitRequestStopsThePumpAndLeavesLaterEventsQueued) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and the push
        // helpers are static.
        void (*push)();
    };
    const Case cases[] = {
        {"Escape", [] { pushKey(SDL_KEYDOWN, SDLK_ESCAPE); }},
        {"close box", [] { pushWindowEvent(SDL_WINDOWEVENT_CLOSE); }},
        {"quit", [] { pushQuit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pushKey(SDL_KEYDOWN, SDLK_a);
        c.push();
        pushKey(SDL_KEYDOWN, SDLK_b);
        EXPECT_FALSE(pumpMessages());
        // The key before the request was dispatched; the one behind it is still there.
        SDL_Event rest{};
        // Polling takes the remaining key off the queue, so the count below must be 0 and the next
        // case starts empty.
        ASSERT_EQ(SDL_PollEvent(&rest), 1);
        EXPECT_EQ(rest.type, static_cast<Uint32>(SDL_KEYDOWN));
        EXPECT_EQ(rest.key.keysym.sym, SDLK_b);
        EXPECT_EQ(queued(), 0);
        // The quit result is not remembered: once the request is consumed, the pump reports true
        // again.
        EXPECT_TRUE(pumpMessages());
    }
}

}  // namespace velorin
