#include "render/gl_api.h"

namespace velorin {

namespace glapi {

GlProc gSlots[kSlotCount];

namespace {

// The linked functions need no lookup; their slots are filled before anything can call them.
bool fillLinkedSlots() {
#define VELORIN_GL_FILL_LINKED(fn) gSlots[kSlot_##fn] = reinterpret_cast<GlProc>(&::fn);
    VELORIN_GL_LINKED_FUNCTIONS(VELORIN_GL_FILL_LINKED)
#undef VELORIN_GL_FILL_LINKED
    return true;
}
const bool gLinkedSlotsFilled = fillLinkedSlots();

#define VELORIN_GL_LINKED_NAME(fn) #fn,
const char* const kLinkedNames[] = {VELORIN_GL_LINKED_FUNCTIONS(VELORIN_GL_LINKED_NAME)};
#undef VELORIN_GL_LINKED_NAME
static_assert(sizeof(kLinkedNames) / sizeof(kLinkedNames[0]) == kSlotCount - kLoadedSlotCount);

}  // namespace

const char* slotName(int slot) {
    if (slot < 0 || slot >= kSlotCount) return "";
    if (slot >= kLoadedSlotCount) return kLinkedNames[slot - kLoadedSlotCount];
    return entryPointName(slot).data();  // each list entry is NUL-terminated in place
}

}  // namespace glapi

namespace {
GlProcLookup gLookup = nullptr;
}  // namespace

GlProcLookup glProcLookup() { return gLookup; }

bool loadGlEntryPoints(GlProcLookup lookup, const char** missing) {
    gLookup = lookup;
    (void)glapi::gLinkedSlotsFilled;
    const char* firstMissing = nullptr;
    // Only probes: a context without glGetStringi cannot offer the modern entry points.
    if (!lookup("glGetStringi")) {
        firstMissing = "glGetStringi";
    } else {
        const char* name = glapi::kEntryPointList;
        for (int slot = 0; slot < glapi::kLoadedSlotCount; ++slot) {
            std::string_view entry(name);
            if (!entry.empty()) {
                glapi::gSlots[slot] = lookup(name);
                if (!glapi::gSlots[slot] && !firstMissing) firstMissing = name;
            }
            name += entry.size() + 1;
        }
    }
    if (missing) *missing = firstMissing;
    return firstMissing == nullptr;
}

}  // namespace velorin
