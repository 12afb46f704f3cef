#pragma once

#include <cstdint>

#include "render/uniform.h"

namespace velorin {

// The last value sent for each uniform name of one program, so that unchanged uniforms are not
// sent again. Open addressing over 252 slots with six double-hashing probes; a name whose six
// probed slots are all taken is simply not cached (it is sent on every draw). Keys are compared
// by text, so equal names at different addresses share an entry.
struct UniformCacheKey {
    const char* name;
    bool empty;
};

struct UniformCacheValue {
    Uniform uniform;
    int unit;  // texture unit the value was bound to, -1 for other uniforms
};

struct UniformCache {
    static constexpr int kSlots = 252;
    static constexpr int kProbes = 6;

    int slotCount = 0;
    UniformCacheKey* keys = nullptr;
    int valueCount = 0;
    UniformCacheValue* values = nullptr;

    // Allocates the slots (once, at program creation) and empties them.
    void allocate();
    void release();
    // Empties every slot.
    void clear();
    // True when (uniform, unit) differs from what was last recorded under the uniform's name, or
    // the name is not cached; records the new value when it can.
    bool testAndUpdate(const Uniform& uniform, int unit);
    // Slot index of `name`, or -1.
    int find(const char* name) const;

    // Slot visited by probe i (0..5) for a name.
    static int probeSlot(const char* name, int probe);
};

}  // namespace velorin
