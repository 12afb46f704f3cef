#pragma once

#include <cstddef>

namespace velorin {

// Whole-file reads for the loaders above the runtime, without a platform library in the header.

// The content of the regular file at `path` (relative to the working directory) in a memAlloc
// block the caller frees with memFree, its length in `*size`. Null when the file is missing, is not
// a regular file (a directory, a pipe or a device under that name never blocks the caller), is
// larger than `maxBytes`, or cannot be read to its end.
void* readWholeFile(const char* path, std::size_t maxBytes, std::size_t* size);

}  // namespace velorin
