#pragma once

#include <cstddef>
#include <cstdint>

namespace velorin {

// The image loaders take a path, so each input is written to one private file that every run
// reuses. Returns the path (valid for the whole process), or null when the file cannot be written.
const char* writeFuzzFile(const uint8_t* data, std::size_t size);

}  // namespace velorin
