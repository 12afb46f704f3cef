/*
 * Creates folders, writes a file whole and reads one back, on POSIX calls and C stdio. The two
 * functions that change the disk put a line with the path in `error`; readFile only returns false.
 * writeFileAtomic does not create the folder of its path, so makeDirectories has to come first
 * where that may be missing.
 */
#include "bake_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "stop_signals.h"

namespace velorin {

namespace bake {

bool writeFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    // The process id keeps two bakers from sharing a temporary file.
    std::string temp = path + ".tmp" + std::to_string(static_cast<long>(getpid()));
    // Tracking starts before the file exists and ends, through the destructor, on every return.
    struct Tracked {  // a signal mid-write removes the temporary file
        int slot;
        ~Tracked() { cli::untrackTemporaryPath(slot); }
    } tracked{cli::trackTemporaryPath(temp)};
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The message is built before close and unlink, which can change errno.
            error = "cannot write " + path + ": " + std::strerror(errno);
            close(fd);
            unlink(temp.c_str());
            return false;
        }
        // write may take only part of the bytes; the loop goes on from there.
        done += static_cast<size_t>(n);
    }
    // close can report a late write error, so it comes before the rename.
    if (close(fd) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + temp + " to " + path + ": " + std::strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    return true;
}

bool makeDirectories(const std::string& path, std::string& error) {
    std::string partial;
    size_t pos = 0;
    // "/a/b" gives "", "/a" and "/a/b" in turn; the empty one is skipped.
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        partial = path.substr(0, next);
        pos = next + 1;
        if (partial.empty()) continue;
        if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            error = "cannot create folder " + partial + ": " + std::strerror(errno);
            return false;
        }
    }
    // mkdir also gives EEXIST for a plain file of that name, so the end result is checked.
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "cannot create folder " + path + ": not a directory";
        return false;
    }
    return true;
}

bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bytes.clear();
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    // fread returns 0 at the end and on an error alike; ferror tells them apart.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace bake

}  // namespace velorin
