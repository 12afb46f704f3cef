/*
 * Checks the exit-handler table, the byte fill and copy helpers, the heap wrappers and the exit of
 * the process. The table tests share the string gTrace: each lettered handler appends its letter,
 * so the string shows which handlers ran and in what order. The table is the global gExitHandlers,
 * which the fixture swaps out before each test and restores after it. The death test fills its
 * table in a child process, so neither the table nor the exit touches the test program.
 */
#include "platform/runtime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace velorin {

namespace {
std::string gTrace;
void handlerA() { gTrace += "A"; }
void handlerB() { gTrace += "B"; }
void handlerC() { gTrace += "C"; }
void printHandler() { std::fputs("exit handler ran\n", stderr); }

// Gives each test a fresh exit-handler table and puts the process's own back afterwards.
class ExitHandlerTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The struct copy keeps the pointer to the process's own array, and the global is emptied
        // first so that the new table does not start from it.
        saved_ = gExitHandlers;
        gExitHandlers = ExitHandlerTable{};
        initExitHandlerTable();
        gTrace.clear();
    }
    void TearDown() override {
        // The test's array has to go before the assignment, which overwrites the only pointer to
        // it.
        memFree(gExitHandlers.handlers);
        gExitHandlers = saved_;
    }
    ExitHandlerTable saved_;
};
}  // namespace

TEST_F(ExitHandlerTableTest, RunsFirstRegisteredFirstAndKeepsTheTable) {
    EXPECT_EQ(gExitHandlers.capacity, 128);
    EXPECT_EQ(registerExitHandler(handlerA), 0);
    EXPECT_EQ(registerExitHandler(nullptr), 0);  // a null slot is skipped when run
    EXPECT_EQ(registerExitHandler(handlerB), 0);
    EXPECT_EQ(registerExitHandler(handlerC), 0);
    runExitHandlers();
    EXPECT_EQ(gTrace, "ABC");
    runExitHandlers();  // not cleared
    EXPECT_EQ(gTrace, "ABCABC");
}

TEST_F(ExitHandlerTableTest, The129thRegistrationIsDropped) {
    for (int i = 0; i < 128; ++i) ASSERT_EQ(registerExitHandler(handlerA), 0);
    // The table is full at 128, so handlerB is refused: the count stays and no B shows up in the
    // trace.
    EXPECT_EQ(registerExitHandler(handlerB), -1);
    EXPECT_EQ(gExitHandlers.count, 128);
    runExitHandlers();
    EXPECT_EQ(gTrace, std::string(128, 'A'));
}

TEST(Runtime, FillBytesWritesWordsThenTheRest) {
    unsigned char buffer[12];
    for (int count : {0, 1, 4, 7, 11}) {
        for (unsigned char& b : buffer) b = 0x11;
        // Starting at byte 1 leaves byte 0 as a guard. With count 7, bytes 1 to 7 become 0xAB
        // while 0 and 8 to 11 keep 0x11; count 11 ends on the last byte.
        EXPECT_EQ(fillBytes(buffer + 1, 0x1AB, count), buffer + 1);  // only the low byte counts
        for (int i = 0; i < 12; ++i) {
            unsigned char expected = (i >= 1 && i < 1 + count) ? 0xAB : 0x11;
            EXPECT_EQ(buffer[i], expected) << "count " << count << " byte " << i;
        }
    }
}

TEST(Runtime, CopyAndHeapWrappers) {
    const char text[] = "velorin";
    char copy[8] = {};
    // Eight bytes are the seven letters and the closing NUL.
    EXPECT_EQ(copyBytes(copy, text, 8), copy);
    EXPECT_STREQ(copy, "velorin");

    auto* zeroed = static_cast<unsigned char*>(memAllocZeroed(16, 4));
    ASSERT_NE(zeroed, nullptr);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(zeroed[i], 0);
    memFree(zeroed);

    auto* grown = static_cast<char*>(memRealloc(nullptr, 4));  // behaves as memAlloc
    ASSERT_NE(grown, nullptr);
    copyBytes(grown, "abc", 4);
    grown = static_cast<char*>(memRealloc(grown, 4096));
    ASSERT_NE(grown, nullptr);
    EXPECT_STREQ(grown, "abc");
    memFree(grown);
}

TEST(RuntimeDeathTest, ExitProcessRunsTheHandlers) {
    EXPECT_EXIT(
        {
            initExitHandlerTable();
            registerExitHandler(printHandler);
            exitProcess(3);
        },
        ::testing::ExitedWithCode(3), "exit handler ran");
}

}  // namespace velorin
