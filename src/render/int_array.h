#pragma once

#include <cstdint>

// A list of 32-bit items whose capacity is fixed when its storage is allocated. `add` does not
// check the capacity: each owner sizes the storage for what it will hold. Not copyable, because
// it owns its storage.
struct IntArray {
    int count = 0;
    int32_t* items = nullptr;

    IntArray() = default;
    explicit IntArray(int capacity) { allocate(capacity); }
    ~IntArray();
    IntArray(const IntArray&) = delete;
    IntArray& operator=(const IntArray&) = delete;

    // Replaces any storage with room for `capacity` items and empties the list.
    void allocate(int capacity);
    void add(int32_t value) { items[count++] = value; }
    int32_t* at(int i) { return &items[i]; }
    const int32_t* at(int i) const { return &items[i]; }
};
