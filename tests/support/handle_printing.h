#pragma once

#include <ostream>

#include "render/handles.h"

namespace velorin {

// Failure messages show a handle by its index instead of its raw bytes.
template <typename Record>
void PrintTo(Handle<Record> handle, std::ostream* out) {
    *out << "handle " << handle.index;
}

}  // namespace velorin
