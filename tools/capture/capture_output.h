#pragma once

#include <cstdint>
#include <string>

namespace velorin {

// Files are written under a temporary name in the destination directory and renamed into place,
// so an interrupted or failed write never leaves a partial file under the final name.

// True when a new file can be created in the folder `dir` (tried, not judged by permissions).
bool canCreateFileIn(const std::string& dir);

// True when `dir` is (or could be made) a directory we can create files in; else a reason. It is
// created only with `create` (a check creates nothing).
bool prepareOutputDirectory(const std::string& dir, std::string& error, bool create);

// True when a file can be created at `path` (its directory exists and takes new files).
bool reportLocationWritable(const std::string& path, std::string& error);

// Writes a width x height RGBA8 picture given bottom row first (as read back from GL) as an RGB
// PNG, top row first.
bool writeFramePng(const std::string& path, int width, int height, const uint8_t* rgbaBottomUp, std::string& error);

// Any bytes, text or binary.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace velorin
