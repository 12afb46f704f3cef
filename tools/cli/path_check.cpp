/*
 * Answers with the first problem found, in a fixed order: stat for existence and kind, then access
 * for a folder, or a trial open and a size check for a file. Each step returns at once when it
 * fails, so later steps can rely on what the earlier ones established.
 */
#include "path_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velorin {

namespace cli {

namespace {

std::string quoted(const std::string& path) { return "'" + path + "'"; }

std::string statProblem(const std::string& path, int error) {
    switch (error) {
    case ENOENT:
        return quoted(path) + " does not exist";
    case ENOTDIR:
        return quoted(path) + " does not exist (a part of the path is not a folder)";
    case ELOOP:
        return quoted(path) + " is a symbolic-link loop (too many levels of symbolic links)";
    case EACCES:
        return quoted(path) + " cannot be reached: permission denied on a folder above it";
    case ENAMETOOLONG:
        return quoted(path) + ": the name is too long";
    default:
        return quoted(path) + ": " + std::strerror(error);
    }
}

// Regular files reach the last line, which gives "is a file, not a folder" when a folder was
// wanted.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "a file";
}

}  // namespace

std::string pathProblem(const std::string& path, PathUse use, uint64_t maxBytes) {
    if (path.empty()) return "an empty path";
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return statProblem(path, errno);
    if (use == PathUse::Folder) {
        if (!S_ISDIR(info.st_mode)) return quoted(path) + " is " + kindOf(info.st_mode) + ", not a folder";
        // Listing and entering both; access() answers for the real user, as the opens will.
        if (access(path.c_str(), R_OK | X_OK) != 0) return quoted(path) + " cannot be read: permission denied";
        return "";
    }
    // Has to come before the open, which could wait on a named pipe or act on a device.
    if (!S_ISREG(info.st_mode)) return quoted(path) + " is " + kindOf(info.st_mode) + ", not a file";
    // Only a trial, closed at once. O_NONBLOCK keeps it from waiting if a pipe has replaced the
    // file since stat.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return quoted(path) + " cannot be read: " + std::strerror(errno);
    close(fd);
    // The limit itself is allowed: with maxBytes 100, 100 bytes pass and 101 are refused.
    if (maxBytes > 0 && static_cast<uint64_t>(info.st_size) > maxBytes)
        return quoted(path) + " is too large (" + std::to_string(info.st_size) + " bytes, at most " +
               std::to_string(maxBytes) + ")";
    return "";
}

}  // namespace cli

}  // namespace velorin
