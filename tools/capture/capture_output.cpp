/*
 * Puts finished files in place and finds out beforehand whether a location can take them. Text and
 * encoded pictures go through one path: the bytes are written to a temporary file beside the
 * target, closed, and then renamed onto it. The folder checks work by creating and deleting a
 * probe file. Temporary and probe names are both recorded with the stop-signal code for as long as
 * they are in use.
 */
#include "capture_output.h"

#include "png_encoder.h"
#include "stop_signals.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace velorin {

namespace fs = std::filesystem;

namespace {

// Stays in the target's folder so that the rename does not cross file systems. With process id 77,
// shots/a.png becomes shots/.a.png.tmp77. Inside one process the name depends on the path alone,
// so two threads must not write the same path at once.
std::string temporaryNameFor(const std::string& path) {
    const fs::path p(path);
    return (p.parent_path() / ("." + p.filename().string() + ".tmp" + std::to_string(getpid()))).string();
}

bool moveIntoPlace(const std::string& temporary, const std::string& path, std::string& error) {
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // The reason is put together before the remove, which could overwrite errno.
        error = "cannot rename " + temporary + " to " + path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// Removes the temporary name's record when the write is over, whichever way it went.
struct TrackedTemporary {
    explicit TrackedTemporary(const std::string& path) : slot(cli::trackTemporaryPath(path)) {}
    ~TrackedTemporary() { cli::untrackTemporaryPath(slot); }
    int slot;
};

bool writeBytesAtomically(const std::string& path, const void* bytes, std::size_t size, std::string& error) {
    const std::string temporary = temporaryNameFor(path);
    // Recorded before the file is opened, so the file does not exist without a record. The record
    // goes at return, after the rename or the removal.
    const TrackedTemporary tracked(temporary);
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // Buffered bytes may reach the disk only in fclose, so a full disk can show up there; both
    // results must be good before the rename.
    const bool written = std::fwrite(bytes, 1, size, f) == size;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return moveIntoPlace(temporary, path, error);
}

}  // namespace

// Permissions alone do not tell (read-only mounts, root): try to create a file.
bool canCreateFileIn(const std::string& dir) {
    const std::string probe = (fs::path(dir) / (".velorin-capture-probe" + std::to_string(getpid()))).string();
    const TrackedTemporary tracked(probe);
    // The x mode fails if the name already exists, so the probe cannot empty a file that is there.
    std::FILE* f = std::fopen(probe.c_str(), "wbx");
    if (!f) return false;
    std::fclose(f);
    std::remove(probe.c_str());
    return true;
}

bool prepareOutputDirectory(const std::string& dir, std::string& error, bool create) {
    std::error_code ec;
    // Judged without creating anything: the nearest folder that exists must take new entries.
    fs::path existing = fs::absolute(dir, ec);
    // Climbs to the nearest existing entry: for /data/a/b with only /data present, /data is
    // judged. The link itself is examined, so a dangling link stops the climb and is then refused
    // as not being a folder. The root has no relative part, which ends the loop.
    while (!existing.empty() && !fs::exists(fs::symlink_status(existing, ec)) && existing.has_relative_path())
        existing = existing.parent_path();
    if (!fs::is_directory(existing, ec)) {
        error = "output directory '" + dir + "' does not exist and cannot be created ('" + existing.string() +
                "' is not a folder)";
        return false;
    }
    if (!canCreateFileIn(existing.string())) {
        error = "output directory '" + dir + "' is not writable: " + std::strerror(errno);
        return false;
    }
    if (!create) return true;
    fs::create_directories(dir, ec);
    // The outcome is judged by the folder itself, and probed again because the earlier probe may
    // have tested only a parent.
    if (!fs::is_directory(dir, ec) || !canCreateFileIn(dir)) {
        error = "output directory '" + dir + "' cannot be created: " + (ec ? ec.message() : std::strerror(errno));
        return false;
    }
    return true;
}

bool reportLocationWritable(const std::string& path, std::string& error) {
    fs::path dir = fs::path(path).parent_path();
    // A bare name such as report.json has no parent part and means the working directory.
    if (dir.empty()) dir = ".";
    std::error_code ec;
    // A folder at the path itself is refused, since a file cannot be renamed onto it.
    if (fs::is_directory(path, ec) || !fs::is_directory(dir, ec) || !canCreateFileIn(dir.string())) {
        error = "report file '" + path + "' cannot be written";
        return false;
    }
    return true;
}

bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    return writeBytesAtomically(path, text.data(), text.size(), error);
}

bool writeFramePng(const std::string& path, int width, int height, const uint8_t* rgbaBottomUp, std::string& error) {
    // Each writer thread keeps its buffers from one frame to the next.
    thread_local PngScratch tScratch;
    thread_local std::vector<uint8_t> tPng;
    // Encoding is done in memory first, so a failure here leaves the disk untouched.
    if (!encodePngRgbFromBottomUpRgba(width, height, rgbaBottomUp, tScratch, tPng)) {
        error = "cannot encode " + path;
        return false;
    }
    return writeBytesAtomically(path, tPng.data(), tPng.size(), error);
}

}  // namespace velorin
