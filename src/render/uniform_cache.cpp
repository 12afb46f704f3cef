/*
 * Remembers sent uniforms in a fixed hash table. find and testAndUpdate walk the same probe
 * sequence for a name and stop at the first empty slot; this works because entries are never
 * removed singly, only all together by clear or release. Without allocated storage slotCount is
 * zero, so find reports absence and testAndUpdate asks for every uniform to be sent.
 */
#include "render/uniform_cache.h"

#include <cstring>

#include "math/hash.h"
#include "platform/runtime.h"

namespace velorin {

namespace {

struct ProbeSequence {
    uint32_t start;
    uint32_t step;
};

ProbeSequence probeSequence(const char* name) {
    uint32_t h = hashName(name);
    uint32_t step = hashInt(static_cast<int32_t>(h + 1u));
    // A step that is a multiple of the table size would visit one slot six times.
    if (step % UniformCache::kSlots == 0) step += 1;
    return {h, step};
}

int slotOf(const ProbeSequence& seq, int probe) {
    int32_t position = static_cast<int32_t>(seq.start + static_cast<uint32_t>(probe) * seq.step);
    // The cast can make the position negative, and % keeps that sign: -5 % 252 is -5, which
    // becomes slot 247.
    int slot = position % UniformCache::kSlots;
    return slot < 0 ? slot + UniformCache::kSlots : slot;
}

}  // namespace

int UniformCache::probeSlot(const char* name, int probe) { return slotOf(probeSequence(name), probe); }

void UniformCache::allocate() {
    slotCount = kSlots;
    valueCount = kSlots;
    keys = static_cast<UniformCacheKey*>(memAllocZeroed(kSlots, sizeof(UniformCacheKey)));
    values = static_cast<UniformCacheValue*>(memAllocZeroed(kSlots, sizeof(UniformCacheValue)));
    // Zeroed memory would read as occupied slots with null names, so the empty flags must be set
    // before any lookup.
    clear();
}

void UniformCache::release() {
    if (keys) memFree(keys);
    if (values) memFree(values);
    keys = nullptr;
    values = nullptr;
    slotCount = 0;
    valueCount = 0;
}

void UniformCache::clear() {
    for (int s = 0; s < slotCount; ++s) {
        keys[s].name = nullptr;
        keys[s].empty = true;
    }
}

int UniformCache::find(const char* name) const {
    if (slotCount == 0) return -1;
    ProbeSequence seq = probeSequence(name);
    for (int probe = 0; probe < kProbes; ++probe) {
        int slot = slotOf(seq, probe);
        if (keys[slot].empty) return -1;
        if (std::strcmp(keys[slot].name, name) == 0) return slot;
    }
    return -1;
}

bool UniformCache::testAndUpdate(const Uniform& uniform, int unit) {
    if (slotCount == 0) return true;
    ProbeSequence seq = probeSequence(uniform.name);
    int freeSlot = -1;
    for (int probe = 0; probe < kProbes; ++probe) {
        int slot = slotOf(seq, probe);
        if (keys[slot].empty) {
            freeSlot = slot;  // the name would have been stored here or earlier: it is absent
            break;
        }
        if (std::strcmp(keys[slot].name, uniform.name) == 0) {
            UniformCacheValue& stored = values[slot];
            // The unit counts too: the same texture moved from unit 1 to unit 2 must be sent
            // again.
            if (stored.unit == unit && uniformsEqual(stored.uniform, uniform)) return false;
            stored.uniform = uniform;
            stored.unit = unit;
            return true;
        }
    }
    // Still -1 when all six slots hold other names; nothing is evicted and the uniform is reported
    // as changed.
    if (freeSlot >= 0) {
        keys[freeSlot].name = uniform.name;
        keys[freeSlot].empty = false;
        values[freeSlot].uniform = uniform;
        values[freeSlot].unit = unit;
    }
    return true;
}

}  // namespace velorin
