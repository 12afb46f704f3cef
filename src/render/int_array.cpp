/*
 * Frees and replaces the array's zeroed storage, keeping room for one item even at capacity 0.
 */
#include "render/int_array.h"

#include "platform/runtime.h"

IntArray::~IntArray() {
    if (items) memFree(items);
    items = nullptr;
}

void IntArray::allocate(int capacity) {
    if (items) memFree(items);
    items = static_cast<int32_t*>(memAllocZeroed(capacity > 0 ? capacity : 1, sizeof(int32_t)));
    count = 0;
}
