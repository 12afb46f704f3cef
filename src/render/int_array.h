#pragma once

#include <cstdint>

#include "platform/runtime.h"

namespace velorin {

// A list of 32-bit items (integers or handles) whose capacity is fixed when its storage is
// allocated. `add` does not check the capacity: each owner sizes the storage for what it will
// hold. Not copyable, because it owns its storage.
template <typename Item = int32_t>
struct IntArray {
    static_assert(sizeof(Item) == sizeof(int32_t));

    int count = 0;
    Item* items = nullptr;

    IntArray() = default;
    explicit IntArray(int capacity) { allocate(capacity); }
    ~IntArray() {
        if (items) memFree(items);
        items = nullptr;
    }
    IntArray(const IntArray&) = delete;
    IntArray& operator=(const IntArray&) = delete;

    // Replaces any storage with room for `capacity` items and empties the list.
    void allocate(int capacity) {
        if (items) memFree(items);
        items = static_cast<Item*>(memAllocZeroed(capacity > 0 ? capacity : 1, sizeof(Item)));
        count = 0;
    }
    void add(Item value) { items[count++] = value; }
    Item* at(int i) { return &items[i]; }
    const Item* at(int i) const { return &items[i]; }
};

}  // namespace velorin
