#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velorin {

namespace bake {

// Writes the bytes under a temporary name in the same folder and renames it into place, so a
// reader sees either the old file or the complete new one. On failure the temporary file is
// removed, `error` gets one line naming the path and the cause, and false is returned.
bool writeFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// Creates the folder and its parents; false with a one-line error if that is not possible.
bool makeDirectories(const std::string& path, std::string& error);

// Reads a whole file; false if it cannot be read.
bool readFile(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace bake

}  // namespace velorin
