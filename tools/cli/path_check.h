#pragma once

// What stands at a path a tool is about to read, judged without following it into trouble: one line
// naming the path and its fault, so that a directory, a named pipe, a symbolic-link loop or an
// unreadable file is not reported as "missing". Never throws, never blocks (a FIFO is not opened).

#include <cstdint>
#include <string>

namespace velorin {

namespace cli {

enum class PathUse {
    ReadFile,  // a regular file to read whole (symbolic links followed)
    Folder,    // a folder to read files from
};

// Empty when `path` can be used as asked, else e.g. "'textures/x.jpg' is a folder, not a file".
// `maxBytes` (ReadFile, 0: no limit) refuses larger files as too large.
std::string pathProblem(const std::string& path, PathUse use, uint64_t maxBytes = 0);

}  // namespace cli

}  // namespace velorin
