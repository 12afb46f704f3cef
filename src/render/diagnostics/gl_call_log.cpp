/*
 * Swaps the entries of the GL function table for thunks that note a call and then forward it to
 * the real function. Starting saves each table entry in a parallel array indexed by slot, and
 * stopping copies them back. The counters and the fixed-size log are shared file state without
 * locking, so GL calls have to come from one thread. They outlive a stop and can still be read
 * afterwards.
 */
#include "render/diagnostics/gl_call_log.h"

#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "render/gl_api.h"

namespace velorin {

namespace {

GlProc gReal[glapi::kSlotCount];
long long gCounts[glapi::kSlotCount];
long long gTotal = 0;
GlCallRecord gLog[kGlCallLogCapacity];
int gLogSize = 0;
bool gActive = false;

template <typename T>
double asNumber(T value) {
    if constexpr (std::is_pointer_v<T>)
        return static_cast<double>(reinterpret_cast<uintptr_t>(value));
    else
        return static_cast<double>(value);
}

template <typename... Args>
void record(int slot, Args... args) {
    // Counted before the capacity check, so the totals keep growing once the log is full and later
    // calls drop only their arguments.
    ++gCounts[slot];
    ++gTotal;
    if (gLogSize >= kGlCallLogCapacity) return;
    GlCallRecord& call = gLog[gLogSize++];
    call.slot = slot;
    // The four trailing zeros guarantee four elements to copy even for a call without arguments.
    // With three arguments the array has seven, and the copy takes those three and one zero.
    double values[] = {asNumber(args)..., 0.0, 0.0, 0.0, 0.0};
    for (int k = 0; k < 4; ++k) call.args[k] = values[k];
}

template <int Slot, typename Fn>
struct CountingThunk;

// Splitting the pointer type into R and Args gives each slot its own function with the matching
// signature, which the table can hold in place of the real one.
template <int Slot, typename R, typename... Args>
struct CountingThunk<Slot, R (*)(Args...)> {
    static R call(Args... args) {
        record(Slot, args...);
        return reinterpret_cast<R (*)(Args...)>(gReal[Slot])(args...);
    }
};

template <int Slot, typename Fn>
void installThunk() {
    gReal[Slot] = glapi::gSlots[Slot];
    glapi::gSlots[Slot] = reinterpret_cast<GlProc>(&CountingThunk<Slot, Fn>::call);
}

}  // namespace

void startGlCallLog() {
    clearGlCallLog();
    // Installing twice would save the thunks as the real functions, and each would then call
    // itself without end.
    if (gActive) return;
#define VELORIN_GL_INSTALL_LOADED(fn, type) installThunk<glapi::kSlot_##fn, glapi::T_##fn>();
#define VELORIN_GL_INSTALL_LINKED(fn) installThunk<glapi::kSlot_##fn, glapi::T_##fn>();
    VELORIN_GL_LOADED_FUNCTIONS(VELORIN_GL_INSTALL_LOADED)
    VELORIN_GL_LINKED_FUNCTIONS(VELORIN_GL_INSTALL_LINKED)
#undef VELORIN_GL_INSTALL_LOADED
#undef VELORIN_GL_INSTALL_LINKED
    gActive = true;
}

void stopGlCallLog() {
    if (!gActive) return;
    for (int slot = 0; slot < glapi::kSlotCount; ++slot)
        if (gReal[slot]) glapi::gSlots[slot] = gReal[slot];
    gActive = false;
}

void clearGlCallLog() {
    for (long long& count : gCounts) count = 0;
    gTotal = 0;
    gLogSize = 0;
}

bool glCallLogActive() { return gActive; }
long long glCallTotal() { return gTotal; }

long long glCallCount(const char* name) {
    std::string_view wanted(name);
    // An unknown name matches no slot and gives 0, the same as a function that was not called.
    for (int slot = 0; slot < glapi::kSlotCount; ++slot)
        if (wanted == glapi::slotName(slot)) return gCounts[slot];
    return 0;
}

std::vector<std::string> glCalledFunctions() {
    std::vector<std::string> names;
    for (int slot = 0; slot < glapi::kSlotCount; ++slot)
        if (gCounts[slot] > 0) names.emplace_back(glapi::slotName(slot));
    return names;
}

int glCallLogSize() { return gLogSize; }
const GlCallRecord& glCallLogAt(int i) { return gLog[i]; }
const char* glCallName(const GlCallRecord& call) { return glapi::slotName(call.slot); }

std::string describeGlCallLog() {
    std::string text;
    for (int i = 0; i < gLogSize; ++i) {
        if (i) text += ' ';
        text += glCallName(gLog[i]);
        text += '(';
        for (int k = 0; k < 4; ++k) {
            char number[32];
            std::snprintf(number, sizeof number, k ? ", %g" : "%g", gLog[i].args[k]);
            text += number;
        }
        text += ')';
    }
    return text;
}

}  // namespace velorin
