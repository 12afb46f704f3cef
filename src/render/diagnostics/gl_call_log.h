#pragma once

#include <string>
#include <vector>

namespace velorin {

// A diagnostic layer over the device's GL function table, for tests and benchmarks: while it is on,
// every GL call the device issues is counted and (up to kGlCallLogCapacity calls) logged with its
// first four arguments. Turn it on after RenderDevice::init (loading the entry points replaces the
// table) and off before loading them again.

struct GlCallRecord {
    int slot;        // slot of the function in the device's table
    double args[4];  // leading arguments as numbers (pointers as addresses); unused ones are 0
};

inline constexpr int kGlCallLogCapacity = 4096;

void startGlCallLog();  // also empties the log
void stopGlCallLog();   // puts the real functions back
void clearGlCallLog();
bool glCallLogActive();

// Calls since the log was last emptied, including any beyond the logged capacity.
long long glCallTotal();
// Calls to the function of that GL name since the log was last emptied.
long long glCallCount(const char* name);
// The functions called since the log was last emptied, each named once, in table order: complete
// however many calls went past the logged capacity.
std::vector<std::string> glCalledFunctions();
int glCallLogSize();
const GlCallRecord& glCallLogAt(int i);
const char* glCallName(const GlCallRecord& call);
// "glEnable(0x884f) glDrawArraysInstanced(0x7, 0x0, 0x4, 0x1)", for test messages.
std::string describeGlCallLog();

}  // namespace velorin
